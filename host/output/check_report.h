// What check found, and its two forms: JSON lines for scripts, text for a
// person at a terminal.
#ifndef TAVRINK_HOST_OUTPUT_CHECK_REPORT_H_
#define TAVRINK_HOST_OUTPUT_CHECK_REPORT_H_

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "host/check/check_findings.h"
#include "host/check/finding_tally.h"
#include "host/diff/list_changes.h"
#include "host/pass/day_pass.h"

// A list of the day as check reports it: its file as the module got it, and
// what the program read of it.
struct ListReport : DayList {
  std::string strEncoding;
  bool bLoaded = false;
  std::string strError;  // why not loaded
  int iErrorLine = 0;
  int iErrorColumn = 0;
  bool bCounted = false;  // nInFile known
  uint64_t nInFile = 0;
  uint64_t nSent = 0;

  // strError and where in the file it is: "... (line 3, column 7)".
  std::string ErrorText() const;
};

struct MinimumMissed {
  ListKind eList;
  long long nMin;
  uint64_t nSent;
};

// check --against: the day before, and what changed from it to this day.
struct AgainstReport {
  bool bGiven = false;
  std::string strConfig;  // absolute path of the day before's configuration
  std::string strDate;    // YYYYMMDD, its paths resolved for this day
  bool bMaxChange = false;
  double dMaxChange = 0;
  ListDiff lists[kListCount];
};

struct CheckReport {
  std::string strConfig;  // absolute path of the configuration
  std::string strDate;    // YYYYMMDD, the day the paths were resolved for
  std::string strFailOn;  // "error", "warning" or "never"
  SeverityPolicy stPolicy;
  std::map<int, uint64_t> mapIgnored;  // findings left out, by cause
  bool bDateCheck = false;             // [init_date] check_init_date on
  std::string strTradingDate;          // as the module gets it
  std::string strTradingDateFrom;      // where it came from, in words
  ListReport lists[kListCount];
  // The findings of the day but those of the record comparisons, which
  // check does not keep (they come again as the report is written), while
  // the day is judged (folded, ordered by list and line, given their
  // severity); then counted into stFindings, which keeps the first rows of
  // each cause, as the JSON report is written.
  std::vector<Finding> vecFindings;
  CFindingTally stFindings;
  std::vector<MinimumMissed> vecMinimumsMissed;
  std::vector<std::string> vecNotes;
  std::map<int, uint64_t> mapLogLines;
  uint64_t nTimerCalls = 0;
  AgainstReport stAgainst;
  bool bPass = false;

  // Findings of each severity.
  uint64_t Count(Severity eSeverity) const;
  // The policy where it differs from the defaults: "cut=note, ...", or
  // "the defaults".
  std::string PolicyText() const;
};

// The JSON-lines form, one object a line, written in three steps as check
// goes: a "file" object per list before the findings, a "finding" object
// per finding as it is found (so that none has to be kept for it), the
// "summary" last.
void WriteCheckJsonFiles(const CheckReport& report, std::ostream& out);
void WriteFindingJson(const Finding& finding, std::ostream& out);
void WriteCheckJsonSummary(const CheckReport& report, std::ostream& out);

// The configuration and date, the files, the findings grouped by cause
// (the first nShown of each, all when nShown is 0; report.stFindings must
// have kept as many), the notes, the verdict; columns aligned by display
// width, so that Chinese text lines up, and long values cut.
void WriteCheckText(const CheckReport& report, size_t nShown,
                    std::ostream& out);

#endif  // TAVRINK_HOST_OUTPUT_CHECK_REPORT_H_
