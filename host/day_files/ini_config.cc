#include "host/day_files/ini_config.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "host/day_files/file_facts.h"
#include "host/day_files/file_paths.h"
#include "host/day_files/ini_lines.h"
#include "host/day_files/text_encoding.h"
#include "host_link/wire.h"
#include "platform/platform.h"

namespace {

// The sections and keys the module reads; used to resolve file paths and
// to point out likely misspellings.
const char* const kFileKeys[] = {kMemberFileKey, kInvestorFileKey,
                                 kTraderFileKey};
// One section the module reads, with its keys. NoteUnknownKeys uses the nearest of vecKeys without
// a null test, so no row may have an empty list.
struct KnownKeys {
  const char* pSection;
  std::vector<std::string> vecKeys;
  // Only keys close to a known one are pointed out: the host's real
  // configuration holds other modules' keys in this section.
  bool bSharedSection;
};
const KnownKeys kKnown[] = {
    {kFileSection, {kMemberFileKey, kInvestorFileKey, kTraderFileKey}, false},
    {kEnableSection, {kEnableKey}, true},
    {kInitDateSection, {kCheckDateKey, kTradingDateKey}, false},
};

// Lower case, and "-" as "_": what a misspelt section name most often
// differs in.
std::string Folded(const std::string& strName) {
  std::string strFolded = strName;
  for (char& c : strFolded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == '-') c = '_';
  }
  return strFolded;
}

// Lower case, without "_" and "-": a key as it reads when the writer's
// separators and capitals are set aside.
std::string Compact(const std::string& strName) {
  std::string strCompact;
  for (char c : Folded(strName))
    if (c != '_') strCompact.push_back(c);
  return strCompact;
}

bool IsNumber(const std::string& strText) {
  if (strText.empty()) return false;
  for (char c : strText)
    if (c < '0' || c > '9') return false;
  return true;
}

// The module's section that reads strKey, or null.
const char* SectionOfKey(const std::string& strKey);

bool IsQuoted(const std::string& strValue) {
  // Two characters at least, so that a lone quote does not count as both ends.
  return strValue.size() >= 2 &&
         ((strValue.front() == '"' && strValue.back() == '"') ||
          (strValue.front() == '\'' && strValue.back() == '\''));
}

// Counts the fewest single-character insertions, deletions and replacements that turn a into b,
// keeping one row of the usual table. "bondtraderinfo" against "bondtradeinfo" gives 1, for the
// extra r.
size_t EditDistance(const std::string& a, const std::string& b) {
  std::vector<size_t> vecRow(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) vecRow[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t nDiagonal = vecRow[0];
    vecRow[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      // vecRow[j] still holds the previous row's value here. It is saved before being overwritten
      // because the next column needs it as its diagonal.
      const size_t nAbove = vecRow[j];
      vecRow[j] = std::min({vecRow[j] + 1, vecRow[j - 1] + 1,
                            nDiagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      nDiagonal = nAbove;
    }
  }
  return vecRow[b.size()];
}

const char* SectionOfKey(const std::string& strKey) {
  for (const KnownKeys& known : kKnown)
    if (std::find(known.vecKeys.begin(), known.vecKeys.end(), strKey) !=
        known.vecKeys.end())
      return known.pSection;
  return nullptr;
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
  // Tested before parsing: ASCII characters in UTF-16 carry zero bytes, so the file would
  // otherwise be refused with the less helpful zero-byte message.
  if (std::string(SniffEncoding(strText)) == "utf-16") {
    m_mapEntries.clear();
    *pError = strPath + ": UTF-16: save it as UTF-8 or ANSI";
    return false;
  }
  return LoadText(strText, strPath, FolderOf(strPath), pError);
}

bool CIniConfig::LoadText(const std::string& strText,
                          const std::string& strName,
                          const std::string& strFolder, std::string* pError) {
  // Emptied first, so that each early return below leaves no entries from an earlier load.
  m_mapEntries.clear();
  m_vecNotes.clear();
  m_vecTypos.clear();
  const std::string strAt = strName + ":";
  std::vector<IniLine> vecLines;
  if (!ReadIniLines(strText, &vecLines)) {
    *pError = strAt + " out of memory while reading";
    return false;
  }
  // The first faulty line refuses the whole file, so that the module never
  // runs on half a configuration.
  EntryMap mapEntries;
  std::map<std::pair<std::string, std::string>, int> mapFirstLine;
  std::string strSection;  // keys before any section line stand in ""
  std::vector<std::string> vecSections;
  for (const IniLine& line : vecLines) {
    const std::string strLineAt = strAt + std::to_string(line.iNumber) + ": ";
    switch (line.eKind) {
      case IniLine::BLANK:
        break;
      case IniLine::SECTION:
        strSection = line.strName;
        vecSections.push_back(strSection);
        break;
      case IniLine::ENTRY: {
        const auto stKey = std::make_pair(strSection, line.strName);
        // emplace keeps an existing element, so for a duplicate it yields the line of first use.
        // The section is part of the key: a section may be opened twice, but the same key in both
        // blocks is refused.
        const auto stFirst = mapFirstLine.emplace(stKey, line.iNumber);
        if (!stFirst.second) {
          *pError = strLineAt + "[" + strSection + "] " + line.strName +
                    " is given a second time (first on line " +
                    std::to_string(stFirst.first->second) + ")";
          return false;
        }
        std::string strValue = line.strValue;
        if (strSection == kFileSection &&
            std::find(std::begin(kFileKeys), std::end(kFileKeys),
                      line.strName) != std::end(kFileKeys))
          strValue = ResolveAgainstFolder(strFolder, strValue);
        mapEntries[stKey].strValue = strValue;
        // The text as written is kept beside the resolved path. GetWritten returns it, and the
        // test for quotes needs it, since a folder put in front would hide the opening quote.
        mapEntries[stKey].strWritten = line.strValue;
        break;
      }
      case IniLine::ZERO_BYTE:
        *pError = strLineAt + "holds a zero byte";
        return false;
      case IniLine::MALFORMED:
      default: {
        const std::string& strLine = line.strText;
        *pError =
            strLineAt +
            "neither a [section], a key = value line nor a comment: " + strLine;
        // "key: value" is no form of the library: say what to write.
        if (strLine.find(':') != std::string::npos &&
            strLine.find('=') == std::string::npos)
          *pError += " (write key = value)";
        return false;
      }
    }
  }
  // The swap comes before the notes because NoteUnknownKeys walks m_mapEntries.
  m_mapEntries.swap(mapEntries);
  NoteUnknownSections(strName, vecSections);
  NoteUnknownKeys(strName);
  return true;
}

void CIniConfig::NoteUnknownSections(
    const std::string& strName, const std::vector<std::string>& vecSections) {
  std::vector<std::string> vecNoted;
  for (const std::string& strSection : vecSections) {
    // A section opened several times is looked at once.
    if (std::find(vecNoted.begin(), vecNoted.end(), strSection) !=
        vecNoted.end())
      continue;
    vecNoted.push_back(strSection);
    const KnownKeys* pClosest = nullptr;
    size_t nBest = 0;
    for (const KnownKeys& known : kKnown) {
      // An exact match also drops a candidate taken from an earlier row, so the null test below
      // skips this section.
      if (strSection == known.pSection) {
        pClosest = nullptr;
        break;
      }
      const size_t nDistance =
          EditDistance(Folded(strSection), Folded(known.pSection));
      if (pClosest == nullptr || nDistance < nBest) {
        pClosest = &known;
        nBest = nDistance;
      }
    }
    // The host's configuration holds other modules' sections: only one
    // close to the module's own is pointed out.
    if (pClosest == nullptr || nBest > 2) continue;
    // Distances are between folded names: "init-date" is 0 away from "init_date" and becomes both
    // a typo and a note, while a distance of 2 gives a note only.
    if (nBest <= 1)
      m_vecTypos.push_back(ConfigTypo{
          "[" + strSection + "]", std::string("[") + pClosest->pSection + "]"});
    m_vecNotes.push_back(strName + ": [" + strSection +
                         "] is not a section the module reads (did you mean [" +
                         pClosest->pSection + "]?)");
  }
}

void CIniConfig::NoteUnknownKeys(const std::string& strName) {
  for (const auto& stItem : m_mapEntries) {
    const std::string& strSection = stItem.first.first;
    const std::string& strKey = stItem.first.second;
    for (const KnownKeys& known : kKnown) {
      if (strSection != known.pSection) continue;
      if (std::find(known.vecKeys.begin(), known.vecKeys.end(), strKey) !=
          known.vecKeys.end()) {
        if (IsQuoted(stItem.second.strWritten))
          m_vecNotes.push_back(strName + ": [" + strSection + "] " + strKey +
                               " = " + stItem.second.strWritten +
                               ": the quotes are part of the value the "
                               "module gets");
        break;
      }
      // [init_date] keys the market's number names: other markets'
      // trading dates, beside this one's "1".
      if (strSection == kInitDateSection && IsNumber(strKey)) break;
      const char* pHome = SectionOfKey(strKey);
      if (pHome != nullptr && !known.bSharedSection) {
        m_vecNotes.push_back(strName + ": [" + strSection + "] " + strKey +
                             ": the module reads " + strKey + " from [" +
                             pHome + "], not from [" + strSection + "]");
        break;
      }
      const std::string* pClosest = nullptr;
      size_t nBest = 0;
      for (const std::string& strKnown : known.vecKeys) {
        const size_t nDistance = EditDistance(strKey, strKnown);
        if (pClosest == nullptr || nDistance < nBest) {
          pClosest = &strKnown;
          nBest = nDistance;
        }
      }
      const bool bClose = nBest <= 3 && nBest < pClosest->size();
      // Other modules' keys share a section such as [exchange_enable]
      // ("...dll_1_enable"): there only a change of case or of "-" for
      // "_" is taken for a slip.
      const size_t nFolded = EditDistance(Folded(strKey), Folded(*pClosest));
      // A key the module reads is missing and this one is it but for case,
      // "_" and "-": bond_investor_info for bondinvestorinfo.
      const bool bSpelledApart =
          Compact(strKey) == Compact(*pClosest) &&
          m_mapEntries.count({strSection, *pClosest}) == 0;
      if (bSpelledApart || (known.bSharedSection ? nFolded == 0 : nFolded <= 1))
        m_vecTypos.push_back(ConfigTypo{"[" + strSection + "] " + strKey,
                                        "[" + strSection + "] " + *pClosest});
      if (known.bSharedSection && !bClose) break;
      std::string strNote = strName + ": [" + strSection + "] " + strKey +
                            " is not a key the module reads";
      if (bClose) strNote += " (did you mean " + *pClosest + "?)";
      m_vecNotes.push_back(strNote);
      break;
    }
  }
}

bool CIniConfig::GetWritten(const std::string& strSection,
                            const std::string& strKey,
                            std::string* pWritten) const {
  auto it = m_mapEntries.find({strSection, strKey});
  if (it == m_mapEntries.end()) return false;
  *pWritten = it->second.strWritten;
  return true;
}

void CIniConfig::SetValue(const std::string& strSection,
                          const std::string& strKey,
                          const std::string& strValue) {
  auto it = m_mapEntries.find({strSection, strKey});
  // An absent key stays absent. strWritten is left alone, so GetWritten goes on returning the
  // earlier text.
  if (it != m_mapEntries.end()) it->second.strValue = strValue;
}

void CIniConfig::PutValue(const std::string& strSection,
                          const std::string& strKey,
                          const std::string& strValue) {
  // The lookup creates an empty entry when the key is absent. strWritten is filled only while it
  // is empty, so text taken from the file is not overwritten.
  Entry& entry = m_mapEntries[{strSection, strKey}];
  entry.strValue = strValue;
  if (entry.strWritten.empty()) entry.strWritten = strValue;
}

// The result points into the map entry, so it lasts only until that value is replaced or the
// configuration is loaded again. For an absent key the caller's own defaultValue pointer comes
// back.
const char* CIniConfig::GetConfigString(const char* section, const char* key,
                                        const char* defaultValue) {
  // The lookup builds a std::string from each name, which a null pointer does not allow.
  if (section == nullptr || key == nullptr) return defaultValue;
  auto it = m_mapEntries.find({section, key});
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
  // strtol sets errno on overflow but does not clear it on success, so a value left from before
  // would fail the test below.
  errno = 0;
  const long nValue = strtol(pBegin, &pEnd, 10);
  // The whole text has to be the number: "12x" leaves pEnd on the x, and " 5" fails the blank test
  // although strtol skips leading blanks. The int limits matter where long has 64 bits: 3000000000
  // fits the long but not the int.
  const bool bNumber = !strValue.empty() && *pEnd == 0 && errno == 0 &&
                       nValue >= INT_MIN && nValue <= INT_MAX &&
                       strValue.find_first_of(" \t") == std::string::npos;
  if (bNumber) return static_cast<int>(nValue);
  // The flag sits in the entry, so repeated questions about one bad value make one note.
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
  // The swap leaves m_vecNotes empty, so the next call returns only notes made after this one.
  vecNotes.swap(m_vecNotes);
  return vecNotes;
}
