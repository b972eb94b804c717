/*
 * Names the encoding by tests that run from the most specific to the least; the first that fits
 * decides, so their order matters.
 */
#include "host/day_files/text_encoding.h"

#include "host/records/shown_text.h"

namespace {

// Checks byte ranges only, not whether a pair is an assigned character. A lead byte at the very
// end fails.
bool IsGbkStructure(const unsigned char* p, size_t n) {
  size_t i = 0;
  while (i < n) {
    if (p[i] < 0x80) {
      ++i;
      continue;
    }
    if (p[i] == 0x80 || p[i] == 0xFF || i + 1 >= n || p[i + 1] < 0x40 ||
        p[i + 1] == 0x7F || p[i + 1] == 0xFF)
      return false;
    i += 2;
  }
  return true;
}

}  // namespace

const char* SniffEncoding(const std::string& strBytes) {
  const unsigned char* p =
      reinterpret_cast<const unsigned char*>(strBytes.data());
  const size_t n = strBytes.size();
  if (n == 0) return "empty";
  if (n >= 2 &&
      ((p[0] == 0xFF && p[1] == 0xFE) || (p[0] == 0xFE && p[1] == 0xFF)))
    return "utf-16";
  size_t nZeros = 0, nHigh = 0;
  for (size_t i = 0; i < n; ++i) {
    nZeros += p[i] == 0;
    nHigh += p[i] >= 0x80;
  }
  // Zero bytes making up a quarter of the file are enough. This must precede the ASCII test, which
  // looks only for high bytes and would accept them.
  if (n >= 2 && nZeros * 4 >= n) return "utf-16";
  if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF)
    return IsUtf8(strBytes.data() + 3, n - 3) ? "utf-8-bom" : "neither";
  if (nHigh == 0) return "ascii";
  if (IsUtf8(strBytes.data(), n)) return "utf-8";
  if (IsGbkStructure(p, n)) return "gbk";
  return "neither";
}
