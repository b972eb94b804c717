// Strict UTF-8 decoding shared by the platform implementations that convert
// without the Windows converters.
#ifndef TAVRINK_PLATFORM_UTF8_DECODE_H_
#define TAVRINK_PLATFORM_UTF8_DECODE_H_

#include <cstddef>
#include <cstdint>

// Decodes one code point from p[0..n). Returns the number of bytes used
// (at least 1 when n > 0). An invalid or truncated sequence yields
// *pCodePoint = 0xFFFD and consumes its maximal valid prefix (at least one
// byte), as the Unicode "maximal subpart" practice and the Windows converter
// do: one replacement per invalid sequence.
size_t DecodeUtf8(const unsigned char* p, size_t n, uint32_t* pCodePoint);

#endif  // TAVRINK_PLATFORM_UTF8_DECODE_H_
