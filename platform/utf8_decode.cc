/*
 * Decodes one UTF-8 sequence per call: the lead byte sets the length and the second byte's range,
 * then each continuation adds six bits. The output stays U+FFFD until the last check passes, so
 * failing returns only choose a byte count.
 */
#include "platform/utf8_decode.h"

size_t DecodeUtf8(const unsigned char* p, size_t n, uint32_t* pCodePoint) {
  *pCodePoint = 0xFFFD;
  if (n == 0) return 0;
  const unsigned char b0 = p[0];
  if (b0 < 0x80) {
    *pCodePoint = b0;
    return 1;
  }
  size_t nLen;
  uint32_t cp;
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    nLen = 2;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    nLen = 3;
    cp = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    nLen = 4;
    cp = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return 1;
  }
  if (n < nLen) return n;
  // Unrolled: names are mostly well-formed three-byte characters.
  const unsigned char b1 = p[1];
  if ((b1 & 0xC0) != 0x80) return 1;
  // Must follow the continuation test, since the counts differ: E0 41 41 uses one byte, E0 80 80
  // two, leaving the last 80 for the next call.
  if (b1 < lo || b1 > hi) return 2;
  cp = (cp << 6) | (b1 & 0x3F);
  if (nLen > 2) {
    const unsigned char b2 = p[2];
    if ((b2 & 0xC0) != 0x80) return 2;
    cp = (cp << 6) | (b2 & 0x3F);
    if (nLen > 3) {
      const unsigned char b3 = p[3];
      if ((b3 & 0xC0) != 0x80) return 3;
      cp = (cp << 6) | (b3 & 0x3F);
    }
  }
  *pCodePoint = cp;
  return nLen;
}
