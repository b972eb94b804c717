#include "platform/posix/gbk_encode.h"

#include <iconv.h>

#include <vector>

#include "platform/cp936_additions.h"

namespace {

// The system converter's code of every BMP character above ASCII; 0 where
// it has none.
void ReadIconvCodes(std::vector<uint16_t>* pCodes) {
  iconv_t cd = iconv_open("GBK", "UTF-32LE");
  if (cd == reinterpret_cast<iconv_t>(-1)) return;  // ASCII only
  std::vector<uint16_t>& vecCodes = *pCodes;
  for (uint32_t cp = 0x80; cp < 0x10000; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    unsigned char in[4] = {static_cast<unsigned char>(cp & 0xFF),
                           static_cast<unsigned char>(cp >> 8), 0, 0};
    char* pIn = reinterpret_cast<char*>(in);
    size_t nIn = sizeof(in);
    unsigned char out[8];
    char* pOut = reinterpret_cast<char*>(out);
    size_t nOut = sizeof(out);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &pIn, &nIn, &pOut, &nOut) == static_cast<size_t>(-1))
      continue;
    const size_t n = sizeof(out) - nOut;
    if (n == 1 && out[0] >= 0x80) {
      vecCodes[cp] = out[0];
    } else if (n == 2 && out[0] >= 0x81) {
      vecCodes[cp] = static_cast<uint16_t>(out[0] << 8 | out[1]);
    }
    // Anything else is not a GBK character: left at 0.
  }
  iconv_close(cd);
}

std::vector<uint16_t> ReadGbkTable() {
  std::vector<uint16_t> vecCodes(0x10000, 0);
  for (uint32_t cp = 1; cp < 0x80; ++cp)
    vecCodes[cp] = static_cast<uint16_t>(cp);
  ReadIconvCodes(&vecCodes);
  // The Windows converter is the reference: where it writes a code of its
  // own, that code counts.
  for (size_t r = 0; r < kCp936AdditionRuns; ++r) {
    const Cp936Run& run = kCp936Additions[r];
    for (uint32_t k = 0; k < run.wCount; ++k)
      vecCodes[run.wFirst + k] = static_cast<uint16_t>(run.wCode + k);
  }
  return vecCodes;
}

}  // namespace

const uint16_t* GbkCodeTable() {
  static const std::vector<uint16_t> vecCodes = ReadGbkTable();
  return vecCodes.data();
}
