#include "host/day_files/roster_reading.h"

std::vector<RosterLine> ReadRosterLines(const std::string& strBytes) {
  std::vector<RosterLine> vecLines;
  int iLine = 0;
  size_t nPos = 0;
  while (nPos < strBytes.size()) {
    size_t nEnd = strBytes.find('\n', nPos);
    if (nEnd == std::string::npos) nEnd = strBytes.size();
    ++iLine;
    size_t nKeep = nEnd - nPos;
    for (size_t i = nEnd; i > nPos; --i) {
      if (strBytes[i - 1] == '\r') {
        nKeep = i - 1 - nPos;
        break;
      }
    }
    if (nKeep > 0)
      vecLines.push_back(
          RosterLine{iLine, std::string_view(strBytes).substr(nPos, nKeep)});
    nPos = nEnd + 1;
  }
  return vecLines;
}

size_t FieldCount(std::string_view strLine) {
  size_t nFields = 1;
  for (size_t nTab = strLine.find('\t'); nTab != std::string_view::npos;
       nTab = strLine.find('\t', nTab + 1))
    ++nFields;
  return nFields;
}

std::vector<std::string> SplitFields(std::string_view strLine) {
  std::vector<std::string> vecFields;
  size_t nPos = 0;
  for (;;) {
    const size_t nTab = strLine.find('\t', nPos);
    if (nTab == std::string_view::npos) {
      vecFields.emplace_back(strLine.substr(nPos));
      return vecFields;
    }
    vecFields.emplace_back(strLine.substr(nPos, nTab - nPos));
    nPos = nTab + 1;
  }
}
