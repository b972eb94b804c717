// What check finds of a day: each list's file as the module got it and as
// the program read it, the day's findings counted by cause, the change from
// the day before, and the verdict. The core (day_check.h) fills it in; the
// writers only read it.
#ifndef TAVRINK_HOST_CHECK_CHECK_RESULT_H_
#define TAVRINK_HOST_CHECK_CHECK_RESULT_H_

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/check/check_findings.h"
#include "host/check/finding_tally.h"
#include "host/diff/list_changes.h"
#include "host/diff/max_change.h"
#include "host/pass/day_pass.h"
#include "host/records/setting_from.h"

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
  // The list before this one whose file this list's resolved path names
  // too, or -1: one file cannot be two lists.
  int iSameFileAs = -1;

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
  std::string strConfig;     // absolute path of the day before's configuration
  std::string strDate;       // YYYYMMDD, its paths resolved for this day
  ChangeLimits stMaxChange;  // none set when not given
  ListDiff lists[kListCount];
};

// One setting of the gate in force: "severity investor:empty_list",
// "warning", from the policy file. Paths in the system's code page.
struct ShownSetting {
  std::string strName;
  std::string strValue;
  SettingFrom eFrom;
};

struct CheckReport {
  std::string strConfig;  // absolute path of the configuration
  std::string strDate;    // YYYYMMDD, the day the paths were resolved for
  std::string strFailOn;  // "error", "warning" or "never"
  std::vector<ShownSetting> vecSettings;  // the gate in force
  SeverityPolicy stPolicy;
  std::map<int, uint64_t> mapIgnored;  // findings left out, by cause
  bool bDateCheck = false;             // [init_date] check_init_date on
  std::string strTradingDate;          // as the module gets it
  std::string strTradingDateFrom;      // where it came from, in words
  ListReport lists[kListCount];
  // The findings of the day but those of the record comparisons, which
  // check does not keep (they come again as the findings are streamed),
  // while the day is judged (folded, ordered by list and line, given their
  // severity); then, as every finding is streamed, counted into
  // stFindings, which keeps the first rows of each cause (as many as the
  // caller set it to keep).
  std::vector<Finding> vecFindings;
  CFindingTally stFindings;
  std::vector<MinimumMissed> vecMinimumsMissed;
  std::vector<std::string> vecNotes;
  std::map<int, uint64_t> mapLogLines;
  uint64_t nTimerCalls = 0;
  // The watch of the files: its window in seconds (0: none), what check
  // waited for it beyond its own work, and how often the files were read
  // and judged (more than once when one changed in the window).
  double dSettle = 0;
  int64_t nSettleWaitMillis = 0;
  int nReadings = 0;
  // A pass (this day's or the day before's) waited for the module's quiet
  // time before the call that reaches a last line without a line end; its
  // milliseconds, this fixed wait not being the module's work.
  bool bQuietWait = false;
  int64_t nQuietWaitMillis = 0;
  AgainstReport stAgainst;
  bool bAccepted = false;  // the verdict: the day may go to the back end

  // Findings of each severity.
  uint64_t Count(Severity eSeverity) const;
  // The policy where it differs from the defaults: "cut=note, ...", or
  // "the defaults".
  std::string PolicyText() const;
};

#endif  // TAVRINK_HOST_CHECK_CHECK_RESULT_H_
