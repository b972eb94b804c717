#include "platform/utf8_decode.h"

size_t DecodeUtf8(const unsigned char* p, size_t n, uint32_t* pCodePoint) {
  *pCodePoint = 0xFFFD;
  if (n == 0) return 0;
  const unsigned char b0 = p[0];
  if (b0 < 0x80) {
    *pCodePoint = b0;
    return 1;
  }
  size_t nNeed;
  uint32_t cp;
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    nNeed = 1;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    nNeed = 2;
    cp = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;  // no overlong forms
    if (b0 == 0xED) hi = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    nNeed = 3;
    cp = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
  } else {
    return 1;  // stray continuation byte or a byte never used in UTF-8
  }
  size_t i = 1;
  for (; i <= nNeed; ++i) {
    if (i >= n) return i;  // truncated: the valid prefix is one sequence
    const unsigned char b = p[i];
    const unsigned char bLo = (i == 1) ? lo : 0x80;
    const unsigned char bHi = (i == 1) ? hi : 0xBF;
    if (b < bLo || b > bHi) return i;
    cp = (cp << 6) | (b & 0x3F);
  }
  *pCodePoint = cp;
  return i;
}
