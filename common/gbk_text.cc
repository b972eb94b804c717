/*
 * Measures GBK text by walking whole characters, then copies that much and terminates it.
 */
#include "common/gbk_text.h"

#include <cstring>

size_t GbkFitLength(const char* p, size_t n, size_t nMax) {
  if (n <= nMax) return n;
  size_t i = 0;
  while (i < nMax) {
    const unsigned char b = static_cast<unsigned char>(p[i]);
    const size_t nChar = (b >= 0x81 && b <= 0xFE && i + 1 < n) ? 2 : 1;
    // For B0 A1 B0 A1 and nMax 3, the second pair would end at 4, so 2 is returned.
    if (i + nChar > nMax) break;
    i += nChar;
  }
  return i;
}

void GbkCopyToField(const char* pSrc, size_t n, char* pField, size_t nField) {
  if (nField == 0) return;
  const size_t nCopy = GbkFitLength(pSrc, n, nField - 1);
  memcpy(pField, pSrc, nCopy);
  pField[nCopy] = 0;
}
