// What check judges of a list's file as a whole, before and beside its
// records: an encoding the list cannot carry, lines of another shape than
// the list reads, a header line, a last line cut short, a file that changed
// while the check ran; and the folding of a file's per-record findings
// under the one finding that explains them, so that a wrong file is one
// error with a count, not thousands of rows.
#ifndef TAVRINK_HOST_CHECK_FILE_RULES_H_
#define TAVRINK_HOST_CHECK_FILE_RULES_H_

#include <map>
#include <string>
#include <vector>

#include "host/check/check_findings.h"
#include "host/day_files/file_facts.h"
#include "host/day_files/file_kind.h"
#include "host/day_files/member_reading.h"
#include "host/day_files/roster_reading.h"

// A file that is not text of its list's kind (file_kind.h): compressed, an
// archive, a web page, binary; a roster whose lines end in CR alone or
// whose fields are separated by another byte than the tab; a member file
// whose element names differ from the module's only by case. One finding
// of the whole file that says what it is and what it must be; false for
// a file of the list's kind (UTF-16 is an encoding: JudgeEncoding).
bool JudgeFileKind(ListKind eKind, const FileKind& kind,
                   const MemberReading& members, Finding* pFinding);

// A file whose encoding (SniffEncoding's name) is not its list's: a roster
// file in UTF-8 beyond ASCII (with or without a byte-order mark) or in
// UTF-16, a member file in GBK or UTF-16. False when it is the list's.
bool JudgeEncoding(ListKind eKind, const std::string& strEncoding,
                   Finding* pFinding);

// A roster file most of whose lines have another number of fields than the
// list reads: "4 fields expected, 3 in 36 of 36 lines".
bool JudgeFieldCount(ListKind eKind, const std::vector<RosterLine>& vecLines,
                     Finding* pFinding);

// A first line that is a header of column names: a field named as one of
// the list's, or an identifier without a digit where the other lines' have
// digits.
bool JudgeHeaderLine(ListKind eKind, const std::vector<RosterLine>& vecLines,
                     Finding* pFinding);

// A last line cut short: no line end after it, and fewer fields than the
// list reads or a character cut in two.
bool JudgeLastLine(ListKind eKind, const std::string& strBytes,
                   const std::vector<RosterLine>& vecLines, Finding* pFinding);

// The file as the program read it against the file after the module's pass
// (after without its bytes; bSameBytes: it holds the bytes before has): a
// change of size, time or bytes means the two read different versions.
bool JudgeChanged(ListKind eKind, const FileFacts& before,
                  const FileFacts& after, bool bSameBytes, Finding* pFinding);

// What folds under a finding of a whole file or line: a count per cause
// and the first lines, gathered one finding at a time.
class CFold {
 public:
  // True when finding folds under head: of head's list and not of its
  // cause, and of head's line when that is not 0.
  static bool Folds(const Finding& head, const Finding& finding);
  void Add(const Finding& finding);
  // Adds what other gathered, after what this one has.
  void Add(const CFold& other);
  // Names what was gathered in pHead's detail (nothing when nothing was).
  void Name(Finding* pHead) const;

 private:
  static const size_t kLinesNamed = 5;
  std::map<int, uint64_t> m_mapByCause;
  std::vector<int> m_vecLines;
};

// Moves the findings of eKind from index nFrom on that fold under *pHead
// (all of them, or those of iLine when it is not 0, never pHead's own
// cause's) out of *pFindings, and names them in pHead's detail: a count per
// cause and the first lines; pBefore (when given) gathered findings that
// came before those of *pFindings.
void FoldFindings(ListKind eKind, size_t nFrom, int iLine, Finding* pHead,
                  std::vector<Finding>* pFindings,
                  const CFold* pBefore = nullptr);

// The date in a member file's name, as the module takes it: the 8
// characters before a four-character extension, after the last separator;
// empty when the name is too short.
std::string FileDateOf(const std::string& strPath);

#endif  // TAVRINK_HOST_CHECK_FILE_RULES_H_
