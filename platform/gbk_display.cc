// GBK to UTF-8 for display, the same walk on every platform; each platform
// converts the single characters, once each: the first call builds a table
// of every character's UTF-8 form, so that a day of millions of names costs
// a lookup a character, not a converter's call.
#include <cstdint>

#include "platform/host_platform.h"
#include "platform/host_platform_impl.h"

namespace {

// A character's UTF-8 form: nBytes 0 when the platform's converter refuses
// it. GBK's characters are all in the Basic Multilingual Plane: at most
// three bytes of UTF-8.
struct Utf8Form {
  uint8_t nBytes;
  char szBytes[3];
};

const unsigned kLeadFirst = 0x81, kLeadLast = 0xFE;
const unsigned kTrailFirst = 0x40, kTrailLast = 0xFE;
const unsigned kTrails = kTrailLast - kTrailFirst + 1;

class CGbkTable {
 public:
  CGbkTable() {
    for (unsigned b = 0x80; b <= 0xFF; ++b) {
      const char c = static_cast<char>(b);
      Fill(&c, 1, &m_single[b - 0x80]);
    }
    for (unsigned lead = kLeadFirst; lead <= kLeadLast; ++lead)
      for (unsigned trail = kTrailFirst; trail <= kTrailLast; ++trail) {
        const char pair[2] = {static_cast<char>(lead),
                              static_cast<char>(trail)};
        Fill(pair, 2,
             &m_double[(lead - kLeadFirst) * kTrails + trail - kTrailFirst]);
      }
  }
  const Utf8Form& Single(unsigned char b) const { return m_single[b - 0x80]; }
  const Utf8Form& Double(unsigned char lead, unsigned char trail) const {
    return m_double[(lead - kLeadFirst) * kTrails + trail - kTrailFirst];
  }

 private:
  static void Fill(const char* p, size_t n, Utf8Form* pForm) {
    std::string strUtf8;
    pForm->nBytes = 0;
    if (!PlatformAppendGbkChar(p, n, &strUtf8) || strUtf8.empty() ||
        strUtf8.size() > sizeof(pForm->szBytes))
      return;
    pForm->nBytes = static_cast<uint8_t>(strUtf8.size());
    for (size_t i = 0; i < strUtf8.size(); ++i) pForm->szBytes[i] = strUtf8[i];
  }

  Utf8Form m_single[0x80];
  Utf8Form m_double[(kLeadLast - kLeadFirst + 1) * kTrails];
};

const CGbkTable& Table() {
  static const CGbkTable s_table;
  return s_table;
}

// The form of the character at p[i], and its length in *pChar.
const Utf8Form& FormAt(const unsigned char* p, size_t n, size_t i,
                       size_t* pChar) {
  const CGbkTable& table = Table();
  const unsigned char b = p[i];
  if (b >= kLeadFirst && b <= kLeadLast && i + 1 < n &&
      p[i + 1] >= kTrailFirst && p[i + 1] <= kTrailLast && p[i + 1] != 0x7F) {
    *pChar = 2;
    return table.Double(b, p[i + 1]);
  }
  *pChar = 1;
  return table.Single(b);
}

}  // namespace

bool PlatformIsGbk(const char* pSrc, size_t nSrcLen) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(pSrc);
  size_t i = 0;
  while (i < nSrcLen) {
    if (p[i] < 0x80) {
      ++i;
      continue;
    }
    size_t nChar;
    if (FormAt(p, nSrcLen, i, &nChar).nBytes == 0) return false;
    i += nChar;
  }
  return true;
}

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
    size_t nChar;
    const Utf8Form* pForm = &FormAt(p, nSrcLen, i, &nChar);
    if (pForm->nBytes == 0) {
      // Show the first byte and go on with the next one: a bad lead byte
      // must not swallow a good character behind it.
      static const char kHex[] = "0123456789ABCDEF";
      strOut += "\\x";
      strOut.push_back(kHex[b >> 4]);
      strOut.push_back(kHex[b & 0xF]);
      bInvalid = true;
      nChar = 1;
    } else {
      strOut.append(pForm->szBytes, pForm->nBytes);
    }
    i += nChar;
  }
  if (pInvalid) *pInvalid = bInvalid;
  return strOut;
}
