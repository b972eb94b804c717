/*
 * Converts a day's text between UTF-8, GBK and UTF-16, and accepts a result only after converting
 * it back and comparing. The two GBK directions share one path: the text is cut into lines, each
 * line is converted and read back alone, and the first that fails ends the run with its number and
 * reason in the fault. UTF-16 is decoded whole and encoded again by the code here, so its check
 * does not rest on the platform's own encoder.
 */
#include "host/repair/text_recode.h"

#include <cstring>
#include <vector>

#include "host/day_files/file_kind.h"
#include "platform/host_platform.h"
#include "platform/platform.h"

namespace {

// The length of the UTF-8 character at p (1 for a byte that opens none).
size_t Utf8Length(const char* p, size_t n) {
  const unsigned char c = static_cast<unsigned char>(*p);
  const size_t nLen = c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  // A character cut off by the end of the text counts as one byte, so callers that advance by this
  // length never step past the end.
  return nLen <= n ? nLen : 1;
}

// The module's conversion of one UTF-8 text without a zero byte; false
// when the platform refuses it.
bool ToAnsi(const std::string& strUtf8, std::string* pAnsi) {
  // A UTF-8 text never has more UTF-16 units than bytes, so size() + 1 units hold the intermediate
  // text and its terminator.
  std::vector<char> buffer(strUtf8.size() * 2 + 2);
  const int n = PlatformUtf8ToAnsi(strUtf8.c_str(), buffer.data(),
                                   buffer.size(), strUtf8.size() + 1);
  if (n < 0) return false;
  pAnsi->assign(buffer.data(), static_cast<size_t>(n));
  return true;
}

// *pUtf8 is overwritten even when the result is false.
bool ToUtf8(const std::string& strGbk, std::string* pUtf8) {
  bool bInvalid = false;
  *pUtf8 = PlatformGbkToUtf8(strGbk.data(), strGbk.size(), &bInvalid);
  return !bInvalid;
}

// The first character of a UTF-8 line that does not read back through GBK
// as itself.
std::string FirstLostCharacter(const std::string& strLine) {
  for (size_t i = 0; i < strLine.size();) {
    const size_t n = Utf8Length(strLine.data() + i, strLine.size() - i);
    const std::string strCharacter = strLine.substr(i, n);
    std::string strGbk, strBack;
    // Empty when each character survives alone, though the whole line did not.
    if (!ToAnsi(strCharacter, &strGbk) || !ToUtf8(strGbk, &strBack) ||
        strBack != strCharacter)
      return strCharacter;
    i += n;
  }
  return std::string();
}

// Calls fn(line, 1-based number) for each line of strText with its line
// end; stops at the first false.
template <typename Fn>
bool EachLine(const std::string& strText, Fn fn) {
  int iLine = 0;
  for (size_t nStart = 0; nStart < strText.size();) {
    size_t nEnd = strText.find('\n', nStart);
    // The LF stays with its line, so the pieces joined give strText again; an empty text makes no
    // call and succeeds.
    nEnd = nEnd == std::string::npos ? strText.size() : nEnd + 1;
    if (!fn(strText.substr(nStart, nEnd - nStart), ++iLine)) return false;
    nStart = nEnd;
  }
  return true;
}

// Above 0xFFFF a surrogate pair is written: U+1F600 leaves 0xF600, giving 0xD83D and 0xDE00.
void AppendUtf16(unsigned cp, bool bBigEndian, std::string* pOut) {
  auto unit = [&](unsigned u) {
    const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
    pOut->push_back(bBigEndian ? hi : lo);
    pOut->push_back(bBigEndian ? lo : hi);
  };
  if (cp < 0x10000) {
    unit(cp);
  } else {
    cp -= 0x10000;
    unit(0xD800 + (cp >> 10));
    unit(0xDC00 + (cp & 0x3FF));
  }
}

// Well-formed UTF-8 (as Utf16ToUtf8 writes it) back to UTF-16 units.
std::string Utf8ToUtf16(const std::string& strUtf8, bool bBigEndian) {
  std::string strOut;
  strOut.reserve(strUtf8.size() * 2);
  for (size_t i = 0; i < strUtf8.size();) {
    const unsigned char c = static_cast<unsigned char>(strUtf8[i]);
    const size_t n = Utf8Length(strUtf8.data() + i, strUtf8.size() - i);
    // The lead byte gives its low 5, 4 or 3 bits, each later byte 6 more: E4 B8 AD becomes 0x4E2D.
    unsigned cp = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
    for (size_t k = 1; k < n; ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(strUtf8[i + k]) & 0x3F);
    AppendUtf16(cp, bBigEndian, &strOut);
    i += n;
  }
  return strOut;
}

}  // namespace

uint64_t LinesOf(const std::string& strText) {
  uint64_t n = 0;
  // "a\nb" counts 1 + 1 = 2, "a\n" counts 1, and an empty text 0.
  for (char c : strText) n += c == '\n';
  return n + (!strText.empty() && strText.back() != '\n');
}

// On false, *pGbk and *pLines cover the lines before the faulty one.
bool Utf8ToGbkExactly(const std::string& strUtf8, std::string* pGbk,
                      uint64_t* pLines, RecodeFault* pFault) {
  pGbk->clear();
  pGbk->reserve(strUtf8.size());
  *pLines = 0;
  return EachLine(strUtf8, [&](const std::string& strLine, int iLine) {
    std::string strGbk, strBack;
    // Must come before ToAnsi, which passes a zero-terminated text and would lose what follows the
    // NUL.
    if (strLine.find('\0') != std::string::npos) {
      *pFault = RecodeFault{iLine, "", "it holds a NUL character"};
      return false;
    }
    if (!ToAnsi(strLine, &strGbk) || !ToUtf8(strGbk, &strBack) ||
        strBack != strLine) {
      *pFault = RecodeFault{iLine, FirstLostCharacter(strLine),
                            "GBK has no code for it"};
      return false;
    }
    *pLines += strGbk != strLine;
    pGbk->append(strGbk);
    return true;
  });
}

bool GbkToUtf8Exactly(const std::string& strGbk, std::string* pUtf8,
                      uint64_t* pLines, RecodeFault* pFault) {
  pUtf8->clear();
  pUtf8->reserve(strGbk.size() * 3 / 2);
  *pLines = 0;
  return EachLine(strGbk, [&](const std::string& strLine, int iLine) {
    std::string strUtf8, strBack;
    if (strLine.find('\0') != std::string::npos) {
      *pFault = RecodeFault{iLine, "", "it holds a NUL character"};
      return false;
    }
    if (!ToUtf8(strLine, &strUtf8)) {
      *pFault = RecodeFault{iLine, "", "it holds bytes that are not GBK"};
      return false;
    }
    // Where two GBK codes read as one character, only the code that the converter writes passes.
    if (!ToAnsi(strUtf8, &strBack) || strBack != strLine) {
      *pFault = RecodeFault{iLine, FirstLostCharacter(strUtf8),
                            "it does not convert back to the same GBK bytes"};
      return false;
    }
    *pLines += strUtf8 != strLine;
    pUtf8->append(strUtf8);
    return true;
  });
}

bool Utf16ToUtf8Exactly(const std::string& strUtf16, bool bBigEndian,
                        std::string* pUtf8, RecodeFault* pFault) {
  pUtf8->clear();
  const bool bDecoded = Utf16ToUtf8(strUtf16, bBigEndian, pUtf8);
  // Only a mark in the stated byte order is left out of the comparison.
  const size_t nMark =
      strUtf16.size() >= 2 &&
              (bBigEndian ? strUtf16.compare(0, 2, "\xFE\xFF") == 0
                          : strUtf16.compare(0, 2, "\xFF\xFE") == 0)
          ? 2
          : 0;
  // Encoding yields whole units, so an original with an odd byte count can never match.
  if (bDecoded && Utf8ToUtf16(*pUtf8, bBigEndian) == strUtf16.substr(nMark))
    return true;
  // The line is where the decoded text ends, counted by its LFs.
  int iLine = 1;
  for (char c : *pUtf8) iLine += c == '\n';
  *pFault = RecodeFault{iLine, "",
                        "a UTF-16 unit that does not decode (an unpaired "
                        "surrogate, or an odd byte at the end)"};
  return false;
}
