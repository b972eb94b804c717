// What check reports: the causes by which a record of a day's files does
// not reach the back end as the file holds it, each with its severity, and
// one finding per record and cause.
#ifndef TAVRINK_HOST_CHECK_CHECK_FINDINGS_H_
#define TAVRINK_HOST_CHECK_CHECK_FINDINGS_H_

#include <string>
#include <vector>

#include "host/records/list_facts.h"
#include "host/records/setting_from.h"

// By what the back end gets. Error: junk, a wrong identifier, a shifted
// field, or a record of the file lost. Warning: the format's own limits (a
// value longer than its field, a character GBK lacks), duplicates the
// format resolves, and what only a file's time or a day before's bytes
// suggest (a stale file). Note: what is ignored. Ignore: an operator's choice
// to leave a cause out of the verdict and the report.
enum Severity {
  SEVERITY_IGNORE = -1,
  SEVERITY_NOTE = 0,
  SEVERITY_WARNING = 1,
  SEVERITY_ERROR = 2
};

// In the order of the report's groups: the configuration and the files as a
// whole first, then the pass, then record by record.
enum Cause {
  CAUSE_CONFIG_TYPO,
  CAUSE_SAME_FILE,
  CAUSE_NOT_LOADED,
  CAUSE_WRONG_FORMAT,
  CAUSE_WRONG_ENCODING,
  CAUSE_FIELD_COUNT,
  CAUSE_HEADER_LINE,
  CAUSE_CUT_LAST_LINE,
  CAUSE_CHANGED_DURING_CHECK,
  CAUSE_STALE_FILE,
  CAUSE_SAME_AS_BEFORE,
  CAUSE_MEMBERS_SAME_AS_BEFORE,
  CAUSE_PASS_NOT_ENDED,
  CAUSE_EMPTY_LIST,
  CAUSE_HELD_BACK,
  CAUSE_CHANGE_TOO_LARGE,
  CAUSE_NOT_SENT,
  CAUSE_NO_ID,
  CAUSE_DUPLICATE_ID,
  CAUSE_SAME_AGENCY_NO,
  CAUSE_NOT_MEMBER_ELEMENT,
  CAUSE_IGNORED_ELEMENT,
  CAUSE_CUT,
  CAUSE_NOT_IN_GBK,
  CAUSE_INVALID_GBK,
  CAUSE_MISSING_FIELD,
  CAUSE_EMPTY_RECORD,
  CAUSE_UNKNOWN_AGENCY,
  CAUSE_EXTRA_FIELD,
  kCauseCount
};

// "not_loaded", "cut", ...: the names scripts rely on.
const char* CauseName(Cause eCause);
// The cause of a name; false for an unknown one.
bool CauseNamed(const std::string& strName, Cause* pCause);
// The default severity of a cause's findings (see Finding::bRaised).
Severity CauseSeverity(Cause eCause);
// "ignore", "note", "warning", "error".
const char* SeverityName(Severity eSeverity);

// The severity each cause's findings get: the defaults, or what the
// operator set with --severity [LIST:]CAUSE=LEVEL, for every list or for one.
// The most specific setting wins (a list's over every list's); of two
// settings of one cause and list, the one from the stronger source
// (SettingFrom), or of the same source the later one.
struct SeverityPolicy {
  // The scope of a setting: one list, or every list.
  static constexpr int kEveryList = kListCount;

  struct Entry {
    bool bSet = false;
    Severity eSeverity = SEVERITY_ERROR;
    SettingFrom eFrom = FROM_DEFAULT;
  };
  // By scope (a ListKind, or kEveryList) and cause.
  Entry entries[kListCount + 1][kCauseCount];

  // Applies "[LIST:]CAUSE=error|warning|note|ignore" from eSource; false,
  // with the reason in *pError, for an unknown list, cause or level.
  // pOrigin names where the item was written ("--severity", a file's line).
  bool Set(const std::string& strItem, SettingFrom eSource,
           const std::string& strOrigin, std::string* pError);
  // The same from the command line's --severity.
  bool Set(const std::string& strItem, std::string* pError) {
    return Set(strItem, FROM_COMMAND_LINE, "--severity", pError);
  }
  // Sets one entry, unless a stronger source set it before.
  void Put(int iScope, Cause eCause, Severity eSeverity, SettingFrom eSource);
  // The severity of a finding of eCause in eList: the list's setting, else
  // every list's, else an error when bRaised (see Finding::bRaised), else
  // the cause's default.
  Severity Of(ListKind eList, Cause eCause, bool bRaised) const;

  // One setting as the reports show it: "investor:empty_list", its level
  // and where it came from.
  struct Item {
    std::string strName;
    Severity eSeverity;
    SettingFrom eFrom;
  };
  // The settings made, every list's first, by cause.
  std::vector<Item> Items() const;
};
// The severity of a --fail-on name; false for an unknown one. "never" gives
// a severity above every finding's.
bool SeverityOfFailOn(const std::string& strName, int* pSeverity);

// One record (or a whole list) and one cause. Texts are UTF-8; an empty
// field name, or iLine 0, stands for none.
struct Finding {
  ListKind eList = LIST_MEMBER;
  Cause eCause = CAUSE_NOT_LOADED;
  int iLine = 0;
  bool bHasKey = false;
  std::string strKey;
  std::string strField;
  bool bHasValues = false;  // file and sent value given
  std::string strFileValue;
  std::string strSentValue;
  std::string strDetail;  // what happened, in words; may be empty
  // Set by the verdict from the policy. bRaised: an error whatever its
  // cause's default, unless the operator set the cause's severity (an
  // identifier cut, a roster identifier sent twice: the back end gets a
  // wrong or an ambiguous key).
  Severity eSeverity = SEVERITY_ERROR;
  bool bRaised = false;
  bool bLost = false;  // the record does not reach the back end
};

// A finding of eCause in eList at iLine (0: of the whole file or list),
// without key or values.
Finding MakeFinding(ListKind eList, Cause eCause, int iLine,
                    const std::string& strDetail);

// Where the comparisons hand their findings, one at a time, as they find
// them: a day's findings can outnumber its records, so nothing on the way
// keeps them all. Named as a container's append, so that a finding goes in
// as it would into a vector.
class FindingSink {
 public:
  virtual ~FindingSink() = default;
  virtual void push_back(const Finding& finding) = 0;
};

#endif  // TAVRINK_HOST_CHECK_CHECK_FINDINGS_H_
