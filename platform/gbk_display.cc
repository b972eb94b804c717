// GBK to UTF-8 for display, the same walk on every platform; each platform
// converts the single characters.
#include "platform/host_platform.h"
#include "platform/host_platform_impl.h"

std::string PlatformGbkToUtf8(const char* pSrc, size_t nSrcLen,
                              bool* pInvalid) {
  std::string strOut;
  strOut.reserve(nSrcLen * 3 / 2);
  const unsigned char* p = reinterpret_cast<const unsigned char*>(pSrc);
  bool bInvalid = false;
  size_t i = 0;
  while (i < nSrcLen) {
    const unsigned char b = p[i];
    if (b < 0x80) {
      // ASCII runs are the same bytes in both encodings.
      size_t j = i + 1;
      while (j < nSrcLen && p[j] < 0x80) ++j;
      strOut.append(pSrc + i, j - i);
      i = j;
      continue;
    }
    size_t nChar = 1;
    if (b >= 0x81 && b <= 0xFE && i + 1 < nSrcLen && p[i + 1] >= 0x40 &&
        p[i + 1] <= 0xFE && p[i + 1] != 0x7F)
      nChar = 2;
    if (!PlatformAppendGbkChar(pSrc + i, nChar, &strOut)) {
      // Show the first byte and go on with the next one: a bad lead byte
      // must not swallow a good character behind it.
      static const char kHex[] = "0123456789ABCDEF";
      strOut += "\\x";
      strOut.push_back(kHex[b >> 4]);
      strOut.push_back(kHex[b & 0xF]);
      bInvalid = true;
      nChar = 1;
    }
    i += nChar;
  }
  if (pInvalid) *pInvalid = bInvalid;
  return strOut;
}
