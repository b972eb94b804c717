#include "host/day_files/file_kind.h"

#include <cstring>
#include <map>

namespace {

struct Signature {
  const char* pBytes;
  size_t nBytes;
  FileForm eForm;
  const char* pFormat;
};

// The first bytes of the formats that a day's export turns into when a
// step of it compresses or archives its output.
const Signature kSignatures[] = {
    {"\x1F\x8B", 2, FILE_FORM_COMPRESSED, "gzip"},
    {"\xFD\x37\x7A\x58\x5A\x00", 6, FILE_FORM_COMPRESSED, "xz"},
    {"\x28\xB5\x2F\xFD", 4, FILE_FORM_COMPRESSED, "zstd"},
    {"PK\x03\x04", 4, FILE_FORM_ARCHIVE, "zip"},
    {"PK\x05\x06", 4, FILE_FORM_ARCHIVE, "zip"},
    {"PK\x07\x08", 4, FILE_FORM_ARCHIVE, "zip"},
    {"\x37\x7A\xBC\xAF\x27\x1C", 6, FILE_FORM_ARCHIVE, "7z"},
    {"Rar!\x1A\x07", 6, FILE_FORM_ARCHIVE, "rar"},
};

// The lines looked at for a roster's delimiter: enough to tell an export's
// habit, few enough that a large file costs nothing more.
const size_t kDelimiterSample = 1000;

bool StartsWith(const std::string& strBytes, const char* pBytes, size_t n) {
  return strBytes.size() >= n && memcmp(strBytes.data(), pBytes, n) == 0;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

// True when the text at nPos opens with pWord, in any case.
bool OpensWith(const std::string& strText, size_t nPos, const char* pWord) {
  const size_t n = strlen(pWord);
  if (strText.size() - nPos < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (Lower(strText[nPos + i]) != pWord[i]) return false;
  return true;
}

size_t SkipSpaces(const std::string& strText, size_t nPos) {
  while (nPos < strText.size() && IsSpace(strText[nPos])) ++nPos;
  return nPos;
}

// A web page: after a byte-order mark, white space, an XML declaration and
// comments, the markup opens with a document type of html or an <html>
// element.
bool IsHtml(const std::string& strBytes) {
  size_t nPos = StartsWith(strBytes, "\xEF\xBB\xBF", 3) ? 3 : 0;
  for (;;) {
    nPos = SkipSpaces(strBytes, nPos);
    if (OpensWith(strBytes, nPos, "<?xml")) {
      const size_t nEnd = strBytes.find("?>", nPos);
      if (nEnd == std::string::npos) return false;
      nPos = nEnd + 2;
    } else if (OpensWith(strBytes, nPos, "<!--")) {
      const size_t nEnd = strBytes.find("-->", nPos);
      if (nEnd == std::string::npos) return false;
      nPos = nEnd + 3;
    } else {
      break;
    }
  }
  size_t nAfter;
  if (OpensWith(strBytes, nPos, "<!doctype")) {
    nAfter = SkipSpaces(strBytes, nPos + 9);
    if (nAfter == nPos + 9) return false;
    return OpensWith(strBytes, nAfter, "html");
  }
  if (!OpensWith(strBytes, nPos, "<html")) return false;
  nAfter = nPos + 5;
  return nAfter == strBytes.size() || IsSpace(strBytes[nAfter]) ||
         strBytes[nAfter] == '>' || strBytes[nAfter] == '/';
}

unsigned UnitAt(const std::string& strBytes, size_t i, bool bBigEndian) {
  const unsigned char a = static_cast<unsigned char>(strBytes[i]);
  const unsigned char b = static_cast<unsigned char>(strBytes[i + 1]);
  return bBigEndian ? (a << 8) | b : (b << 8) | a;
}

void AppendUtf8(unsigned cp, std::string* pOut) {
  if (cp < 0x80) {
    pOut->push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    pOut->push_back(static_cast<char>(0xC0 | (cp >> 6)));
    pOut->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    pOut->push_back(static_cast<char>(0xE0 | (cp >> 12)));
    pOut->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    pOut->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    pOut->push_back(static_cast<char>(0xF0 | (cp >> 18)));
    pOut->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    pOut->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    pOut->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// UTF-16 without a mark: its NUL bytes stand at the high byte of its units
// of ASCII (markup, identifiers, tabs, line ends), so that they fall on one
// parity of position, at a quarter of the units at least (a roster's or a
// member file's text is mostly ASCII); the text of that order then decodes
// without a broken unit, a NUL character or a control character other than
// tab, CR and LF. A stray NUL in 8-bit text is far from that.
bool IsUnmarkedUtf16(const std::string& strBytes, bool* pBigEndian) {
  if (strBytes.size() % 2 != 0) return false;
  uint64_t nEvenZeros = 0, nOddZeros = 0;
  for (size_t i = 0; i < strBytes.size(); ++i)
    if (strBytes[i] == '\0') (i % 2 == 0 ? nEvenZeros : nOddZeros) += 1;
  if (nEvenZeros == nOddZeros) return false;
  const bool bBigEndian = nEvenZeros > nOddZeros;
  const uint64_t nAsciiUnits = bBigEndian ? nEvenZeros : nOddZeros;
  if (nAsciiUnits * 4 < strBytes.size() / 2) return false;
  for (size_t i = 0; i < strBytes.size(); i += 2) {
    const unsigned u = UnitAt(strBytes, i, bBigEndian);
    if (u < 0x20 && u != '\t' && u != '\r' && u != '\n') return false;
  }
  std::string strUtf8;
  if (!Utf16ToUtf8(strBytes, bBigEndian, &strUtf8)) return false;
  *pBigEndian = bBigEndian;
  return true;
}

void CountLineEnds(const std::string& strBytes, FileKind* pKind) {
  const char* p = strBytes.data();
  const size_t n = strBytes.size();
  for (const char* pCr = static_cast<const char*>(memchr(p, '\r', n));
       pCr != nullptr;) {
    const size_t i = static_cast<size_t>(pCr - p);
    if (i + 1 == n || p[i + 1] != '\n') ++pKind->nCrOnlyEnds;
    pCr = i + 1 < n ? static_cast<const char*>(memchr(pCr + 1, '\r', n - i - 1))
                    : nullptr;
  }
  for (const char* pLf = static_cast<const char*>(memchr(p, '\n', n));
       pLf != nullptr;) {
    ++pKind->nLfEnds;
    const size_t i = static_cast<size_t>(pLf - p);
    pLf = i + 1 < n ? static_cast<const char*>(memchr(pLf + 1, '\n', n - i - 1))
                    : nullptr;
  }
  if (pKind->nLfEnds == 0)
    pKind->eLineEnds = pKind->nCrOnlyEnds == 0 ? LINE_ENDS_NONE : LINE_ENDS_CR;
  else
    pKind->eLineEnds = pKind->nCrOnlyEnds == 0 ? LINE_ENDS_LF : LINE_ENDS_MIXED;
}

// The delimiter of a roster's first lines (split at LF, or at CR where CR
// alone ends them): the tab when half of them hold one; else ',' or ';'
// when most lines (four in five) hold the same number of it. '|' is not
// among them: it is the second byte of many GBK characters.
char DelimiterOf(const std::string& strBytes, LineEnds eLineEnds) {
  const char cEnd = eLineEnds == LINE_ENDS_CR ? '\r' : '\n';
  const char kCandidates[] = {',', ';'};
  size_t nLines = 0, nWithTab = 0;
  std::map<size_t, size_t> mapCounts[2];  // per candidate: count -> lines
  size_t nStart = 0;
  while (nStart < strBytes.size() && nLines < kDelimiterSample) {
    size_t nEnd = strBytes.find(cEnd, nStart);
    if (nEnd == std::string::npos) nEnd = strBytes.size();
    size_t nLast = nEnd;
    if (cEnd == '\n' && nLast > nStart && strBytes[nLast - 1] == '\r') --nLast;
    if (nLast > nStart) {
      ++nLines;
      size_t nTabs = 0, nCounts[2] = {0, 0};
      for (size_t i = nStart; i < nLast; ++i) {
        nTabs += strBytes[i] == '\t';
        for (int k = 0; k < 2; ++k) nCounts[k] += strBytes[i] == kCandidates[k];
      }
      nWithTab += nTabs > 0;
      for (int k = 0; k < 2; ++k) ++mapCounts[k][nCounts[k]];
    }
    nStart = nEnd + 1;
  }
  if (nLines == 0) return 0;
  if (nWithTab * 2 >= nLines) return '\t';
  char cBest = 0;
  size_t nBest = 0;
  for (int k = 0; k < 2; ++k) {
    for (const auto& count : mapCounts[k]) {
      if (count.first == 0 || count.second * 5 < nLines * 4) continue;
      if (count.second > nBest) {
        nBest = count.second;
        cBest = kCandidates[k];
      }
    }
  }
  return cBest;
}

}  // namespace

bool Utf16ToUtf8(const std::string& strBytes, bool bBigEndian,
                 std::string* pUtf8) {
  size_t i = 0;
  if (strBytes.size() >= 2) {
    const unsigned u = UnitAt(strBytes, 0, bBigEndian);
    if (u == 0xFEFF) i = 2;
  }
  pUtf8->reserve(strBytes.size());
  for (; i + 1 < strBytes.size(); i += 2) {
    unsigned u = UnitAt(strBytes, i, bBigEndian);
    if (u >= 0xDC00 && u <= 0xDFFF) return false;
    if (u >= 0xD800 && u <= 0xDBFF) {
      if (i + 3 >= strBytes.size()) return false;
      const unsigned v = UnitAt(strBytes, i + 2, bBigEndian);
      if (v < 0xDC00 || v > 0xDFFF) return false;
      u = 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00);
      i += 2;
    }
    AppendUtf8(u, pUtf8);
  }
  return i == strBytes.size();
}

FileKind ClassifyFile(const std::string& strBytes, bool bRoster) {
  FileKind kind;
  if (strBytes.empty()) return kind;
  for (const Signature& sig : kSignatures) {
    if (!StartsWith(strBytes, sig.pBytes, sig.nBytes)) continue;
    kind.eForm = sig.eForm;
    kind.pFormat = sig.pFormat;
    return kind;
  }
  if (StartsWith(strBytes, "BZh", 3) && strBytes.size() > 3 &&
      strBytes[3] >= '1' && strBytes[3] <= '9') {
    kind.eForm = FILE_FORM_COMPRESSED;
    kind.pFormat = "bzip2";
    return kind;
  }
  if (StartsWith(strBytes, "\xFF\xFE", 2) ||
      StartsWith(strBytes, "\xFE\xFF", 2)) {
    kind.eForm = FILE_FORM_UTF16;
    kind.bByteOrderMark = true;
    kind.bBigEndian = strBytes[0] == '\xFE';
    return kind;
  }
  if (memchr(strBytes.data(), '\0', strBytes.size()) != nullptr) {
    kind.eForm = IsUnmarkedUtf16(strBytes, &kind.bBigEndian) ? FILE_FORM_UTF16
                                                             : FILE_FORM_BINARY;
    return kind;
  }
  kind.eForm = IsHtml(strBytes) ? FILE_FORM_HTML : FILE_FORM_TEXT;
  CountLineEnds(strBytes, &kind);
  if (bRoster && kind.eForm == FILE_FORM_TEXT)
    kind.cDelimiter = DelimiterOf(strBytes, kind.eLineEnds);
  return kind;
}

const char* FileFormName(FileForm eForm) {
  switch (eForm) {
    case FILE_FORM_EMPTY:
      return "empty";
    case FILE_FORM_TEXT:
      return "text";
    case FILE_FORM_COMPRESSED:
      return "compressed";
    case FILE_FORM_ARCHIVE:
      return "archive";
    case FILE_FORM_HTML:
      return "HTML page";
    case FILE_FORM_UTF16:
      return "UTF-16";
    case FILE_FORM_BINARY:
      return "binary";
  }
  return "";
}
