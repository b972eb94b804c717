/*
 * Splits INI text into numbered lines and finds out what each one is by giving it to the SimpleIni
 * library alone. ReadIniLines cuts the text and passes each piece to ReadOneLine, reusing one
 * library object. An entry does not carry its section: the caller has to follow the SECTION lines
 * in order.
 */
#include "host/day_files/ini_lines.h"

#include <SimpleIni.h>

#include <cstring>
#include <utility>

namespace {

const char kUtf8Bom[] = "\xEF\xBB\xBF";

bool IsBlankOrComment(const std::string& strLine) {
  const size_t nFirst = strLine.find_first_not_of(" \t");
  return nFirst == std::string::npos || strLine[nFirst] == ';' ||
         strLine[nFirst] == '#';
}

// The library keeps a ";" in a value; the configuration's comment rule
// drops it and what follows, with the spaces before it.
std::string WithoutComment(const std::string& strValue) {
  size_t nCut = std::string::npos;
  for (size_t i = 0; i < strValue.size(); ++i) {
    // A semicolon inside a word stays: "a;b ; c" gives "a;b". One at the very start leaves an
    // empty value.
    if (strValue[i] == ';' &&
        (i == 0 || strValue[i - 1] == ' ' || strValue[i - 1] == '\t')) {
      nCut = i;
      break;
    }
  }
  if (nCut == std::string::npos) return strValue;
  std::string strKept = strValue.substr(0, nCut);
  const size_t nLast = strKept.find_last_not_of(" \t");
  strKept.erase(nLast == std::string::npos ? 0 : nLast + 1);
  return strKept;
}

// What the library makes of pLine->strText on its own: at most one section
// or one entry, since the text holds no line end.
bool ReadOneLine(CSimpleIniCaseA* pIni, IniLine* pLine) {
  const std::string& strText = pLine->strText;
  // Checked before parsing, because the library treats its text as zero-terminated.
  if (memchr(strText.data(), 0, strText.size()) != nullptr) {
    pLine->eKind = IniLine::ZERO_BYTE;
    return true;
  }
  // LoadData adds to what the object already holds, so without this the previous line's names
  // would show up again.
  pIni->Reset();
  if (pIni->LoadData(strText.data(), strText.size()) < 0) return false;
  CSimpleIniCaseA::TNamesDepend sections;
  pIni->GetAllSections(sections);
  if (sections.empty()) {
    pLine->eKind =
        IsBlankOrComment(strText) ? IniLine::BLANK : IniLine::MALFORMED;
    return true;
  }
  // An entry read alone stands in the library's section of empty name, so it is the lack of keys
  // that marks a section line.
  const char* pSection = sections.front().pItem;
  CSimpleIniCaseA::TNamesDepend keys;
  pIni->GetAllKeys(pSection, keys);
  if (keys.empty()) {
    pLine->eKind = IniLine::SECTION;
    pLine->strName = pSection;
    return true;
  }
  const char* pKey = keys.front().pItem;
  const char* pValue = pIni->GetValue(pSection, pKey, "");
  pLine->eKind = IniLine::ENTRY;
  pLine->strName = pKey;
  pLine->strValue = WithoutComment(pValue != nullptr ? pValue : "");
  return true;
}

}  // namespace

bool ReadIniLines(const std::string& strText, std::vector<IniLine>* pLines) {
  CSimpleIniCaseA ini;
  size_t nPos = strText.compare(0, 3, kUtf8Bom) == 0 ? 3 : 0;
  int iNumber = 0;
  while (nPos < strText.size()) {
    size_t nEnd = strText.find_first_of("\r\n", nPos);
    if (nEnd == std::string::npos) nEnd = strText.size();
    IniLine line;
    line.iNumber = ++iNumber;
    line.strText = strText.substr(nPos, nEnd - nPos);
    nPos = nEnd;
    if (nPos < strText.size())
      nPos += strText.compare(nPos, 2, "\r\n") == 0 ? 2 : 1;
    if (!ReadOneLine(&ini, &line)) return false;
    pLines->push_back(std::move(line));
  }
  return true;
}
