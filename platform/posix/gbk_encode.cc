#include "platform/posix/gbk_encode.h"

#include <iconv.h>

#include <vector>

namespace {

// One entry per BMP code point: 0 when GBK lacks it, a value below 0x100 for
// a one-byte character, else lead byte * 256 + trail byte (a lead byte is
// 0x81 or more, so the two kinds never meet).
class GbkTable {
 public:
  GbkTable() : m_vecCodes(0x10000, 0) {
    for (uint32_t cp = 0; cp < 0x80; ++cp)
      m_vecCodes[cp] = static_cast<uint16_t>(cp);
    iconv_t cd = iconv_open("GBK", "UTF-32LE");
    if (cd == reinterpret_cast<iconv_t>(-1)) return;  // ASCII only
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
        m_vecCodes[cp] = out[0];
      } else if (n == 2 && out[0] >= 0x81) {
        m_vecCodes[cp] = static_cast<uint16_t>(out[0] << 8 | out[1]);
      }
      // Anything else is not a GBK character: left at 0.
    }
    iconv_close(cd);
  }

  uint16_t Code(uint32_t cp) const {
    return cp < m_vecCodes.size() ? m_vecCodes[cp] : 0;
  }

 private:
  std::vector<uint16_t> m_vecCodes;
};

}  // namespace

size_t EncodeGbk(uint32_t cp, char* pOut) {
  if (cp < 0x80) {
    pOut[0] = static_cast<char>(cp);
    return 1;
  }
  static const GbkTable table;  // built once, thread-safe initialisation
  const uint16_t code = table.Code(cp);
  if (code == 0) return 0;
  if (code < 0x100) {
    pOut[0] = static_cast<char>(code);
    return 1;
  }
  pOut[0] = static_cast<char>(code >> 8);
  pOut[1] = static_cast<char>(code & 0xFF);
  return 2;
}
