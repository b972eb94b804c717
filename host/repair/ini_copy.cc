/*
 * Writes new values into chosen entries of a configuration's text and keeps all its other bytes.
 * ReadIniLines says what each line means and RawLines holds its exact bytes; the two are matched
 * by line number, so they must split the text alike. An empty string in strValues leaves that
 * list's entry alone. On failure *pOut is not touched.
 */
#include "host/repair/ini_copy.h"

#include <vector>

#include "host/day_files/ini_config.h"
#include "host/day_files/ini_lines.h"

namespace {

// The lines of strText with their ends, split as ReadIniLines splits them
// (at "\n", "\r\n" or a lone "\r"), the byte-order mark kept apart.
std::vector<std::string> RawLines(const std::string& strText,
                                  std::string* pMark) {
  size_t i = strText.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  *pMark = strText.substr(0, i);
  std::vector<std::string> vecLines;
  while (i < strText.size()) {
    size_t nEnd = strText.find_first_of("\r\n", i);
    if (nEnd == std::string::npos) {
      nEnd = strText.size();
    } else if (strText[nEnd] == '\r' && nEnd + 1 < strText.size() &&
               strText[nEnd + 1] == '\n') {
      nEnd += 2;
    } else {
      nEnd += 1;
    }
    // Each piece keeps its line end, so joining the pieces gives the text back exactly:
    // "a=1\r\nb=2" yields "a=1\r\n" and "b=2".
    vecLines.push_back(strText.substr(i, nEnd - i));
    i = nEnd;
  }
  return vecLines;
}

}  // namespace

bool CopyIniText(const std::string& strText,
                 const std::string strValues[kListCount], std::string* pOut,
                 std::string* pError) {
  std::vector<IniLine> vecParsed;
  if (!ReadIniLines(strText, &vecParsed)) {
    *pError = "no memory to read the configuration";
    return false;
  }
  std::string strMark;
  std::vector<std::string> vecLines = RawLines(strText, &strMark);
  bool bDone[kListCount] = {false, false, false};
  std::string strSection;
  for (const IniLine& line : vecParsed) {
    if (line.eKind == IniLine::SECTION) strSection = line.strName;
    if (line.eKind != IniLine::ENTRY || strSection != kFileSection) continue;
    for (int i = 0; i < kListCount; ++i) {
      if (strValues[i].empty() ||
          line.strName != ListFactOf(static_cast<ListKind>(i)).pKey)
        continue;
      const size_t nLine = static_cast<size_t>(line.iNumber - 1);
      // iNumber counts from 1. at() throws if the two splits disagree on the number of lines.
      std::string& strRaw = vecLines.at(nLine);
      const size_t nEquals = strRaw.find('=');
      // Searching after the equals sign keeps a key that contains the value from being hit: in
      // "data=data" the match is at 5, not 0.
      const size_t nValue = nEquals == std::string::npos
                                ? std::string::npos
                                : strRaw.find(line.strValue, nEquals + 1);
      // An empty value gives no place to write to, and a second entry for the same list is
      // refused.
      if (nValue == std::string::npos || line.strValue.empty() || bDone[i]) {
        *pError = "line " + std::to_string(line.iNumber) +
                  " of the configuration: its value cannot be written anew";
        return false;
      }
      // Only the value is replaced, so spacing and whatever follows it on the line stay.
      strRaw.replace(nValue, line.strValue.size(), strValues[i]);
      bDone[i] = true;
    }
  }
  for (int i = 0; i < kListCount; ++i) {
    if (strValues[i].empty() || bDone[i]) continue;
    *pError = std::string("[") + kFileSection + "] " +
              ListFactOf(static_cast<ListKind>(i)).pKey +
              " is not an entry of the configuration";
    return false;
  }
  *pOut = strMark;
  for (const std::string& strLine : vecLines) *pOut += strLine;
  return true;
}
