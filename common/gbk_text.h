// Cutting GBK text to a field without splitting a double-byte character.
#ifndef TAVRINK_COMMON_GBK_TEXT_H_
#define TAVRINK_COMMON_GBK_TEXT_H_

#include <cstddef>

// The length of the longest prefix of p[0..n) that has at most nMax bytes
// and does not end inside a double-byte character. A byte from 0x81 to 0xFE
// opens a two-byte character; the walk starts at the first byte, since trail
// bytes overlap the lead range and cannot be told apart from the end.
size_t GbkFitLength(const char* p, size_t n, size_t nMax);

// Copies at most nField - 1 bytes of the n bytes at pSrc into pField (a
// buffer of nField bytes), cut by GbkFitLength, and zero-terminates it.
// Bytes of pField after the terminator are left as they were.
void GbkCopyToField(const char* pSrc, size_t n, char* pField, size_t nField);

#endif  // TAVRINK_COMMON_GBK_TEXT_H_
