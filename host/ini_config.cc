/*
 * Loads an INI text into a map from section and key to value, and answers string and integer
 * lookups from it. The INI library pulls lines through ReadLine and returns each entry through
 * OnEntry; the reader and the parse state, shared by both, let an error name its line. Only a
 * parse without error fills the map, after which paths are resolved and unknown keys noted. Notes
 * from loading and from integer lookups gather in one list until TakeNotes hands them out.
 */
#include "host/ini_config.h"

#include <ini.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/file_paths.h"
#include "platform/platform.h"

namespace {

// The sections and keys the module reads; used to resolve file paths and
// to point out likely misspellings.
const char kFileSection[] = "qarn";
// Values of these keys are file paths; LoadText resolves them against the configuration's folder.
const char* const kFileKeys[] = {"bondmbrinfo", "bondinvestorinfo",
                                 "bondtradeinfo"};
struct KnownKeys {
  const char* pSection;
  std::vector<std::string> vecKeys;
  // Only keys close to a known one are pointed out: the host's real
  // configuration holds other modules' keys in this section.
  bool bSharedSection;
};
const KnownKeys kKnown[] = {
    {"qarn", {"bondmbrinfo", "bondinvestorinfo", "bondtradeinfo"}, false},
    {"exchange_enable", {"tavrink.dll_2_enable"}, true},
    {"init_date", {"check_init_date", "1"}, false},
};

// The least number of single-character insertions, deletions and replacements that turn a into b,
// worked out in one row of the usual table. Two swapped letters cost 2: "kye" against "key".
size_t EditDistance(const std::string& a, const std::string& b) {
  std::vector<size_t> vecRow(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) vecRow[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    // Holds the value up and to the left, which the row itself no longer has once the previous
    // column is overwritten.
    size_t nDiagonal = vecRow[0];
    vecRow[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t nAbove = vecRow[j];
      vecRow[j] = std::min({vecRow[j] + 1, vecRow[j - 1] + 1,
                            nDiagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      nDiagonal = nAbove;
    }
  }
  return vecRow[b.size()];
}

// Feeds the parser one line at a time from memory and keeps count, so that
// every message can name its line, and catches lines longer than the
// parser's buffer (it would silently cut them and read the rest as a line
// of its own).
struct LineReader {
  const std::string* pText;
  size_t nPos = 0;
  int iLine = 0;
  int iLongLine = 0;  // first line too long for the parser, 0 if none
  int iLimit = 0;     // the parser's limit, in bytes with the line end
  std::vector<size_t> vecLineStarts;
};

char* ReadLine(char* pBuffer, int nSize, void* pStream) {
  LineReader* pReader = static_cast<LineReader*>(pStream);
  const std::string& strText = *pReader->pText;
  // Null tells the parser that the text has ended. A buffer under two bytes could not hold a
  // character and its closing zero.
  if (pReader->nPos >= strText.size() || nSize < 2) return nullptr;
  const size_t nStart = pReader->nPos;
  size_t nEnd = strText.find('\n', nStart);
  nEnd = nEnd == std::string::npos ? strText.size() : nEnd + 1;
  // Moves past the whole line even when only part of it fits, so the rest is dropped and the line
  // count stays right.
  pReader->nPos = nEnd;
  ++pReader->iLine;
  pReader->vecLineStarts.push_back(nStart);
  // One byte is kept for the closing zero: a buffer of 200 takes a line of 199 bytes, its line end
  // included.
  const size_t nRoom = static_cast<size_t>(nSize) - 1;
  size_t nTake = nEnd - nStart;
  if (nTake > nRoom) {
    if (pReader->iLongLine == 0) {
      pReader->iLongLine = pReader->iLine;
      pReader->iLimit = static_cast<int>(nRoom);
    }
    nTake = nRoom;
  }
  memcpy(pBuffer, strText.data() + nStart, nTake);
  pBuffer[nTake] = 0;
  return pBuffer;
}

struct ParseState {
  std::map<std::pair<std::string, std::string>, std::string> mapValues;
  LineReader* pReader;
  int iErrorLine = 0;
  std::string strError;
};

// Called by the library for each entry. Returning 0 marks the line as an error, and the library
// reports the first such line as its result.
int OnEntry(void* pUser, const char* pSection, const char* pName,
            const char* pValue) {
  ParseState* pState = static_cast<ParseState*>(pUser);
  auto stKey = std::make_pair(std::string(pSection), std::string(pName));
  // emplace does not replace an existing value, so its failure is how a repeated key is noticed.
  if (!pState->mapValues.emplace(stKey, pValue).second) {
    if (pState->iErrorLine == 0) {
      pState->iErrorLine = pState->pReader->iLine;
      pState->strError = "[" + stKey.first + "] " + stKey.second +
                         " is given a second time (an indented line counts "
                         "as a repeat of the key above it)";
    }
    return 0;
  }
  return 1;
}

// The text of a 1-based line for an error message, found by the starts that ReadLine recorded; a
// number outside them gives an empty string.
std::string LineText(const LineReader& reader, int iLine) {
  if (iLine < 1 || static_cast<size_t>(iLine) > reader.vecLineStarts.size())
    return std::string();
  const std::string& strText = *reader.pText;
  const size_t nStart = reader.vecLineStarts[iLine - 1];
  size_t nEnd = strText.find('\n', nStart);
  if (nEnd == std::string::npos) nEnd = strText.size();
  std::string strLine = strText.substr(nStart, nEnd - nStart);
  while (!strLine.empty() && strLine.back() == '\r') strLine.pop_back();
  return strLine;
}

bool ReadWholeFile(const std::string& strPath, std::string* pText) {
  FILE* pFile = PlatformOpenBinary(strPath.c_str());
  if (pFile == nullptr) return false;
  char buffer[8192];
  size_t n;
  pText->clear();
  while ((n = fread(buffer, 1, sizeof(buffer), pFile)) > 0)
    pText->append(buffer, n);
  // fread returns 0 both at the end of the file and on an error; only ferror tells them apart.
  const bool bOk = ferror(pFile) == 0;
  fclose(pFile);
  return bOk;
}

}  // namespace

bool CIniConfig::Load(const std::string& strPath, std::string* pError) {
  std::string strText;
  // A folder opens on some systems and reads as an error on others.
  if (!ReadWholeFile(strPath, &strText)) {
    m_mapEntries.clear();
    *pError = "cannot read the configuration file " + strPath;
    return false;
  }
  return LoadText(strText, strPath, FolderOf(strPath), pError);
}

bool CIniConfig::LoadText(const std::string& strText,
                          const std::string& strName,
                          const std::string& strFolder, std::string* pError) {
  // Cleared before parsing, so a failed load leaves no entries of an earlier one.
  m_mapEntries.clear();
  m_vecNotes.clear();
  LineReader reader;
  reader.pText = &strText;
  ParseState state;
  state.pReader = &reader;
  // The result is 0 for success, the number of the first faulty line, or negative when the library
  // fails otherwise. A line that was too long does not show in it by itself, hence the second test
  // below.
  const int iResult = ini_parse_stream(&ReadLine, &reader, &OnEntry, &state);
  if (iResult != 0 || reader.iLongLine != 0) {
    const std::string strAt = strName + ":";
    if (reader.iLongLine != 0 &&
        (iResult <= 0 || reader.iLongLine <= iResult)) {
      *pError = strAt + std::to_string(reader.iLongLine) +
                ": line longer than " + std::to_string(reader.iLimit) +
                " bytes, which the INI reader cannot hold (use a path "
                "relative to the configuration file)";
    } else if (iResult == state.iErrorLine) {
      *pError = strAt + std::to_string(iResult) + ": " + state.strError;
    } else if (iResult > 0) {
      *pError = strAt + std::to_string(iResult) +
                ": neither a [section], a key = value line nor a comment: " +
                LineText(reader, iResult);
    } else {
      *pError = strAt + " out of memory while reading";
    }
    return false;
  }
  for (auto& stItem : state.mapValues) {
    std::string strValue = stItem.second;
    if (stItem.first.first == kFileSection &&
        std::find(std::begin(kFileKeys), std::end(kFileKeys),
                  stItem.first.second) != std::end(kFileKeys))
      strValue = ResolveAgainstFolder(strFolder, strValue);
    m_mapEntries[stItem.first].strValue = strValue;
  }
  NoteUnknownKeys(strName);
  return true;
}

// Sections not listed in kKnown are passed over without a note.
void CIniConfig::NoteUnknownKeys(const std::string& strName) {
  for (const auto& stItem : m_mapEntries) {
    const std::string& strSection = stItem.first.first;
    const std::string& strKey = stItem.first.second;
    for (const KnownKeys& known : kKnown) {
      if (strSection != known.pSection) continue;
      if (std::find(known.vecKeys.begin(), known.vecKeys.end(), strKey) !=
          known.vecKeys.end())
        break;
      const std::string* pClosest = nullptr;
      size_t nBest = 0;
      for (const std::string& strKnown : known.vecKeys) {
        const size_t nDistance = EditDistance(strKey, strKnown);
        // On equal distances the key listed first stays. Every list in kKnown holds at least one
        // key, so pClosest is set when the loop ends.
        if (pClosest == nullptr || nDistance < nBest) {
          pClosest = &strKnown;
          nBest = nDistance;
        }
      }
      // The distance must also be below the known key's length, or a short key would match
      // anything: "x" is 1 away from "1", whose length is 1, so it is not suggested.
      const bool bClose = nBest <= 3 && nBest < pClosest->size();
      if (known.bSharedSection && !bClose) break;
      std::string strNote = strName + ": [" + strSection + "] " + strKey +
                            " is not a key the module reads";
      if (bClose) strNote += " (did you mean " + *pClosest + "?)";
      m_vecNotes.push_back(strNote);
      break;
    }
  }
}

const char* CIniConfig::GetConfigString(const char* section, const char* key,
                                        const char* defaultValue) {
  // Tested first because the lookup builds strings from both, which null does not allow.
  if (section == nullptr || key == nullptr) return defaultValue;
  auto it = m_mapEntries.find({section, key});
  // The pointer leads into the stored entry and holds only until the next load clears the map. The
  // default is returned as given.
  return it == m_mapEntries.end() ? defaultValue : it->second.strValue.c_str();
}

int CIniConfig::GetConfigInt(const char* section, const char* key,
                             int defaultValue) {
  if (section == nullptr || key == nullptr) return defaultValue;
  auto it = m_mapEntries.find({section, key});
  if (it == m_mapEntries.end()) return defaultValue;
  const std::string& strValue = it->second.strValue;
  const char* pBegin = strValue.c_str();
  char* pEnd = nullptr;
  errno = 0;
  // strtol skips leading spaces and stops at the first character it cannot use, so the tests below
  // demand more: "12a" fails because pEnd rests on "a", " 12" because of its space. The range test
  // matters where long is wider than int.
  const long nValue = strtol(pBegin, &pEnd, 10);
  const bool bNumber = !strValue.empty() && *pEnd == 0 && errno == 0 &&
                       nValue >= INT_MIN && nValue <= INT_MAX &&
                       strValue.find_first_of(" \t") == std::string::npos;
  if (bNumber) return static_cast<int>(nValue);
  // One note per entry, however often the module asks; it shows the default of the first such
  // call.
  if (!it->second.bNoted) {
    it->second.bNoted = true;
    m_vecNotes.push_back("[" + std::string(section) + "] " + key + " = \"" +
                         strValue +
                         "\" is not a whole number; the module gets its "
                         "default " +
                         std::to_string(defaultValue));
  }
  return defaultValue;
}

std::vector<std::string> CIniConfig::TakeNotes() {
  std::vector<std::string> vecNotes;
  // The swap leaves the member list empty, so a note is handed out once.
  vecNotes.swap(m_vecNotes);
  return vecNotes;
}
