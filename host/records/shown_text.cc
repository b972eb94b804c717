/*
 * Checks and converts texts for display. One classifier of UTF-8 sequences serves both IsUtf8,
 * which gives up at the first bad byte, and ShowUtf8, which writes that byte as hex and goes on
 * with the next. GBK bytes go through the platform's converter in ShowGbk, on which ThroughGbk and
 * ShowSystemText rest.
 */
#include "host/records/shown_text.h"

#include <vector>

#include "platform/host_platform.h"
#include "platform/platform.h"

namespace {

const char kHex[] = "0123456789ABCDEF";

// The length of the well-formed UTF-8 sequence at p[0..n), or 0.
size_t Utf8SequenceLength(const unsigned char* p, size_t n) {
  // n must be at least 1, as the first byte is read before any test.
  const unsigned char b = p[0];
  if (b < 0x80) return 1;
  size_t nLen;
  unsigned char lo = 0x80, hi = 0xBF;  // bounds of the second byte
  // C0 and C1 could only begin overlong forms, so two-byte leads start at C2.
  if (b >= 0xC2 && b <= 0xDF) {
    nLen = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    nLen = 3;
    // E0 followed by less than A0 would be an overlong form of a code point below U+0800.
    if (b == 0xE0) lo = 0xA0;
    if (b == 0xED) hi = 0x9F;  // no surrogates
  } else if (b >= 0xF0 && b <= 0xF4) {
    nLen = 4;
    // F0 followed by less than 90 would be overlong, and F4 followed by more than 8F would lie
    // above U+10FFFF.
    if (b == 0xF0) lo = 0x90;
    if (b == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  // The length is tested first, which keeps the reads of p[1] and beyond inside the text; a
  // sequence cut off at the end counts as ill-formed.
  if (n < nLen || p[1] < lo || p[1] > hi) return 0;
  for (size_t k = 2; k < nLen; ++k)
    if (p[k] < 0x80 || p[k] > 0xBF) return 0;
  return nLen;
}

}  // namespace

ShownText ShowGbk(const std::string& strBytes) {
  ShownText stText;
  stText.strUtf8 =
      PlatformGbkToUtf8(strBytes.data(), strBytes.size(), &stText.bInvalid);
  return stText;
}

std::string EscapeControls(const std::string& strText) {
  std::string strOut;
  strOut.reserve(strText.size());
  for (char c : strText) {
    const unsigned char b = static_cast<unsigned char>(c);
    // Bytes from 0x80 up pass unchanged, so UTF-8 characters stay whole.
    if (b >= 0x20 && b != 0x7F) {
      strOut.push_back(c);
      continue;
    }
    strOut += "\\x";
    strOut.push_back(kHex[b >> 4]);
    strOut.push_back(kHex[b & 0xF]);
  }
  return strOut;
}

bool IsUtf8(const char* pText, size_t n) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(pText);
  size_t i = 0;
  while (i < n) {
    const size_t nLen = Utf8SequenceLength(p + i, n - i);
    if (nLen == 0) return false;
    i += nLen;
  }
  return true;
}

std::string ShowUtf8(const std::string& strBytes, bool* pInvalid) {
  const unsigned char* p =
      reinterpret_cast<const unsigned char*>(strBytes.data());
  const size_t n = strBytes.size();
  std::string strOut;
  strOut.reserve(n);
  bool bInvalid = false;
  size_t i = 0;
  while (i < n) {
    const size_t nLen = Utf8SequenceLength(p + i, n - i);
    // Only one byte is consumed, so good text right behind it is kept: the bytes E4 41 come out as
    // \xE4 followed by A.
    if (nLen == 0) {
      strOut += "\\x";
      strOut.push_back(kHex[p[i] >> 4]);
      strOut.push_back(kHex[p[i] & 0xF]);
      bInvalid = true;
      ++i;
      continue;
    }
    strOut.append(strBytes, i, nLen);
    i += nLen;
  }
  if (pInvalid != nullptr) *pInvalid = bInvalid;
  return strOut;
}

std::string ThroughGbk(const std::string& strUtf8) {
  // Room for every character however it converts: at most two bytes per
  // UTF-8 byte, at most one wide unit per UTF-8 byte.
  std::vector<char> vecGbk(strUtf8.size() * 2 + 1);
  const int n = PlatformUtf8ToAnsi(strUtf8.c_str(), vecGbk.data(),
                                   vecGbk.size(), strUtf8.size() + 1);
  if (n < 0) return std::string();
  return ShowGbk(std::string(vecGbk.data(), static_cast<size_t>(n))).strUtf8;
}

std::string ShowSystemText(const std::string& strBytes) {
  // UTF-8 is tried first, so bytes that are valid both ways are read as UTF-8.
  return IsUtf8(strBytes.data(), strBytes.size()) ? strBytes
                                                  : ShowGbk(strBytes).strUtf8;
}

std::string TrimSpaces(const std::string& strText) {
  const size_t nFirst = strText.find_first_not_of(' ');
  if (nFirst == std::string::npos) return std::string();
  const size_t nLast = strText.find_last_not_of(' ');
  return strText.substr(nFirst, nLast - nFirst + 1);
}

bool StartsWith(const std::string& strText, const std::string& strStart) {
  // A text shorter than strStart compares unequal, and an empty strStart matches every text.
  return strText.compare(0, strStart.size(), strStart) == 0;
}
