// UTF-8 decoding for the platform implementations that convert without the
// Windows converters. It splits bad input exactly as the Windows UTF-8
// converter (MultiByteToWideChar, CP_UTF8, flags 0) does, so that a text
// gives the same replacement characters on every platform.
#ifndef TAVRINK_PLATFORM_UTF8_DECODE_H_
#define TAVRINK_PLATFORM_UTF8_DECODE_H_

#include <cstddef>
#include <cstdint>

// Decodes one code point from p[0..n) and returns the number of bytes used
// (at least 1 when n > 0). A bad sequence yields *pCodePoint = 0xFFFD, one
// replacement for each of these pieces:
//   - a byte that starts no sequence (0x80..0xC1, 0xF5..0xFF): that byte;
//   - a lead byte with fewer than its sequence's length left in p[0..n):
//     everything that is left, whatever those bytes are;
//   - a byte that is not a continuation (0x80..0xBF) inside the sequence:
//     the bytes before it;
//   - a second byte that is a continuation but outside its lead's range
//     (E0: A0..BF, ED: 80..9F, F0: 90..BF, F4: 80..8F; overlong forms,
//     surrogates, code points above U+10FFFF): the lead and that byte.
// The Windows converter reading a zero-terminated text (length -1) counts
// the terminator among the bytes left, and a too-short sequence at the end
// takes the terminator with it; callers converting such a text pass n with
// the terminator included to get the same split.
size_t DecodeUtf8(const unsigned char* p, size_t n, uint32_t* pCodePoint);

// The same, for n > 0, decoded inline for what names are mostly made of: an
// ASCII byte, and a well-formed three-byte sequence whose lead is E1..EC or
// EE..EF (U+1000..U+CFFF and U+E000..U+FFFF, the CJK blocks among them),
// which takes no check of its second byte's range. Everything else is
// DecodeUtf8's.
inline size_t DecodeUtf8Quick(const unsigned char* p, size_t n,
                              uint32_t* pCodePoint) {
  const unsigned char b0 = p[0];
  if (b0 < 0x80) {
    *pCodePoint = b0;
    return 1;
  }
  if (b0 >= 0xE1 && b0 <= 0xEF && b0 != 0xED && n >= 3 &&
      (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80) {
    *pCodePoint = static_cast<uint32_t>(b0 & 0x0F) << 12 |
                  static_cast<uint32_t>(p[1] & 0x3F) << 6 |
                  static_cast<uint32_t>(p[2] & 0x3F);
    return 3;
  }
  // Through a variable of its own, so that the caller's code point can stay
  // in a register on the inline paths.
  uint32_t cp;
  const size_t nUsed = DecodeUtf8(p, n, &cp);
  *pCodePoint = cp;
  return nUsed;
}

#endif  // TAVRINK_PLATFORM_UTF8_DECODE_H_
