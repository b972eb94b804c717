// The host's configuration object, read from an INI file: every section and
// key the module asks for is a section and key of the file, written exactly
// as the module asks for it (case counts), e.g.
//
//   [qarn]
//   bondmbrinfo = bondmbrinfo.xml
//   [exchange_enable]
//   tavrink.dll_2_enable = 1
//
// The file paths of section "qarn" that are relative are taken relative to
// the INI file's folder, so that a configuration and its day's files travel
// together. Values are passed to the module as the bytes of the file (the
// system's code page), spaces around them removed; a ";" after a space
// starts a comment (the rules of a line: host/ini_lines.h). A line that is
// none of section, entry or comment, and a key given twice in a section,
// refuse the whole file.
#ifndef TAVRINK_HOST_DAY_FILES_INI_CONFIG_H_
#define TAVRINK_HOST_DAY_FILES_INI_CONFIG_H_

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "host_link/host_api.h"

// A section or key that the module does not read but that is one edit, a
// case change or "-" for "_" away from one it reads: what the operator
// meant to write, most likely.
struct ConfigTypo {
  std::string strWritten;  // "[init-date]", "[qarn] bondtraderinfo"
  std::string strMeant;    // "[init_date]", "[qarn] bondtradeinfo"
};

class CIniConfig : public IHostConfig {
 public:
  // Reads the INI file at strPath. On failure returns false with the reason,
  // naming the file and the line, in *pError; the object is then empty.
  bool Load(const std::string& strPath, std::string* pError);
  // The same for INI text in memory: strName names it in messages, and
  // relative file paths are taken relative to strFolder.
  bool LoadText(const std::string& strText, const std::string& strName,
                const std::string& strFolder, std::string* pError);

  // The value, or defaultValue when the key is absent.
  const char* TAVRINK_METHOD GetConfigString(const char* section,
                                             const char* key,
                                             const char* defaultValue) override;
  // The value as a decimal integer (optional sign), or defaultValue when
  // the key is absent. A value that is not such a number also gives
  // defaultValue, and a note says so.
  int TAVRINK_METHOD GetConfigInt(const char* section, const char* key,
                                  int defaultValue) override;

  // The value as the file writes it (a file path before it is taken from
  // the file's folder); false when the key is absent.
  bool GetWritten(const std::string& strSection, const std::string& strKey,
                  std::string* pWritten) const;
  // Replaces the value the module gets for a key that is present (check
  // hands the module its paths with their date templates resolved).
  void SetValue(const std::string& strSection, const std::string& strKey,
                const std::string& strValue);
  // The same, adding the key when it is absent (check --trading-date).
  void PutValue(const std::string& strSection, const std::string& strKey,
                const std::string& strValue);

  // Remarks for the operator gathered since the last call: sections and
  // keys that look like misspellings of the module's (found when loading),
  // a key of the module's in another of its sections, a value in quotes
  // (kept as part of the value), and integer values that could not be read
  // (found when the module asks). Each is made once.
  std::vector<std::string> TakeNotes();
  // The likely misspellings found when loading, in the file's order.
  const std::vector<ConfigTypo>& Typos() const { return m_vecTypos; }

 private:
  struct Entry {
    std::string strValue;
    std::string strWritten;
    bool bNoted = false;  // a note about its value has been made
  };
  typedef std::map<std::pair<std::string, std::string>, Entry> EntryMap;

  void NoteUnknownKeys(const std::string& strName);
  void NoteUnknownSections(const std::string& strName,
                           const std::vector<std::string>& vecSections);

  EntryMap m_mapEntries;
  std::vector<std::string> m_vecNotes;
  std::vector<ConfigTypo> m_vecTypos;
};

#endif  // TAVRINK_HOST_DAY_FILES_INI_CONFIG_H_
