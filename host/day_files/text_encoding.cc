#include "host/day_files/text_encoding.h"

#include <vector>

#include "host/day_files/file_kind.h"
#include "host/records/record_view.h"
#include "platform/platform.h"

namespace {

const char kHex[] = "0123456789ABCDEF";

// The length of the well-formed UTF-8 sequence at p[0..n), or 0.
size_t Utf8SequenceLength(const unsigned char* p, size_t n) {
  const unsigned char b = p[0];
  if (b < 0x80) return 1;
  size_t nLen;
  unsigned char lo = 0x80, hi = 0xBF;  // bounds of the second byte
  if (b >= 0xC2 && b <= 0xDF) {
    nLen = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    nLen = 3;
    if (b == 0xE0) lo = 0xA0;
    if (b == 0xED) hi = 0x9F;  // no surrogates
  } else if (b >= 0xF0 && b <= 0xF4) {
    nLen = 4;
    if (b == 0xF0) lo = 0x90;
    if (b == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (n < nLen || p[1] < lo || p[1] > hi) return 0;
  for (size_t k = 2; k < nLen; ++k)
    if (p[k] < 0x80 || p[k] > 0xBF) return 0;
  return nLen;
}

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
  if (nZeros > 0)
    return ClassifyFile(strBytes, false).eForm == FILE_FORM_UTF16 ? "utf-16"
                                                                  : "binary";
  if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF)
    return IsUtf8(strBytes.data() + 3, n - 3) ? "utf-8-bom" : "neither";
  if (nHigh == 0) return "ascii";
  if (IsUtf8(strBytes.data(), n)) return "utf-8";
  if (IsGbkStructure(p, n)) return "gbk";
  return "neither";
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
  return IsUtf8(strBytes.data(), strBytes.size()) ? strBytes
                                                  : ShowGbk(strBytes).strUtf8;
}

std::string TrimSpaces(const std::string& strText) {
  const size_t nFirst = strText.find_first_not_of(' ');
  if (nFirst == std::string::npos) return std::string();
  const size_t nLast = strText.find_last_not_of(' ');
  return strText.substr(nFirst, nLast - nFirst + 1);
}
