/*
 * Cuts a roster's bytes into records and fields, and tells whether the last record still lacks its
 * line feed. That question is answered either from the lines already cut or by streaming the file,
 * and both ways must keep the same rule of what a record is.
 */
#include "host/day_files/roster_reading.h"

#include <cstdio>

#include "platform/platform.h"

std::vector<RosterLine> ReadRosterLines(const std::string& strBytes) {
  std::vector<RosterLine> vecLines;
  int iLine = 0;
  size_t nPos = 0;
  while (nPos < strBytes.size()) {
    size_t nEnd = strBytes.find('\n', nPos);
    if (nEnd == std::string::npos) nEnd = strBytes.size();
    ++iLine;
    size_t nKeep = nEnd - nPos;
    // Searches backwards for the last carriage return: "a\rb\rc" keeps "a\rb", and a lone "\r"
    // keeps nothing.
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

std::vector<std::string> SplitFields(std::string_view strLine) {
  std::vector<std::string> vecFields;
  size_t nPos = 0;
  for (;;) {
    const size_t nTab = strLine.find('\t', nPos);
    if (nTab == std::string_view::npos) {
      // The rest is added even when empty, so "a\t" gives "a" and "", and an empty line gives one
      // empty field.
      vecFields.emplace_back(strLine.substr(nPos));
      return vecFields;
    }
    vecFields.emplace_back(strLine.substr(nPos, nTab - nPos));
    nPos = nTab + 1;
  }
}

uint64_t OpenLastLine(const std::string& strBytes,
                      const std::vector<RosterLine>& vecLines) {
  if (vecLines.empty()) return 0;
  const size_t nLastLf = strBytes.rfind('\n');
  // An offset by pointer difference, so vecLines must be views of this same strBytes. In "A\nB"
  // the last record starts at 2, after the line feed at 1, and the result is 2.
  const size_t nStart = vecLines.back().strText.data() - strBytes.data();
  const bool bOpen = nLastLf == std::string::npos || nStart > nLastLf;
  return bOpen ? vecLines.size() : 0;
}

uint64_t OpenLastLineOfFile(const std::string& strPath) {
  FILE* pFile = PlatformOpenBinary(strPath.c_str());
  if (pFile == nullptr) return 0;
  // A piece between line feeds is a record unless nothing is left of it
  // once the text from its last carriage return on is removed: it is
  // empty, or its only carriage return is its first byte.
  uint64_t nRecords = 0;
  size_t nLength = 0;
  bool bFirstCr = false, bLaterCr = false, bError = false;
  // "\rX" is no record, as its last carriage return comes first; "\rX\r" is one, keeping "\rX".
  auto isRecord = [&] { return nLength > 0 && (!bFirstCr || bLaterCr); };
  char szBuffer[1 << 16];
  for (;;) {
    const size_t nRead = fread(szBuffer, 1, sizeof(szBuffer), pFile);
    for (size_t i = 0; i < nRead; ++i) {
      const char c = szBuffer[i];
      if (c == '\n') {
        if (isRecord()) ++nRecords;
        nLength = 0;
        bFirstCr = bLaterCr = false;
        continue;
      }
      if (c == '\r') (nLength == 0 ? bFirstCr : bLaterCr) = true;
      ++nLength;
    }
    // A short read means the end or an error; ferror tells which and must be asked before fclose.
    if (nRead < sizeof(szBuffer)) {
      bError = ferror(pFile) != 0;
      break;
    }
  }
  fclose(pFile);
  return !bError && isRecord() ? nRecords + 1 : 0;
}
