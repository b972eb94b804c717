// What check reports: the causes by which a record of a day's files does
// not reach the back end as the file holds it, each with its severity, and
// one finding per record and cause.
#ifndef TAVRINK_HOST_CHECK_CHECK_FINDINGS_H_
#define TAVRINK_HOST_CHECK_CHECK_FINDINGS_H_

#include <string>

#include "host/records/list_facts.h"

enum Severity { SEVERITY_NOTE = 0, SEVERITY_WARNING = 1, SEVERITY_ERROR = 2 };

// In the order of the report's groups.
enum Cause {
  CAUSE_NOT_LOADED,
  CAUSE_EMPTY_LIST,
  CAUSE_HELD_BACK,
  CAUSE_NO_ID,
  CAUSE_DUPLICATE_ID,
  CAUSE_SAME_AGENCY_NO,
  CAUSE_NOT_MEMBER_ELEMENT,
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
Severity CauseSeverity(Cause eCause);
// "note", "warning", "error".
const char* SeverityName(Severity eSeverity);
// The severity of a --fail-on name; false for an unknown one. "never" gives
// a severity above every finding's.
bool SeverityOfFailOn(const std::string& strName, int* pSeverity);

// One record (or a whole list) and one cause. Texts are UTF-8; an empty
// field name, or iLine 0, stands for none.
struct Finding {
  ListKind eList = LIST_MEMBER;
  Cause eCause = CAUSE_NOT_LOADED;
  // Set where the finding is taken in (the check's policy for its cause);
  // every report shows this one, not the cause's default.
  Severity eSeverity = SEVERITY_NOTE;
  int iLine = 0;
  bool bHasKey = false;
  std::string strKey;
  std::string strField;
  bool bHasValues = false;  // file and sent value given
  std::string strFileValue;
  std::string strSentValue;
  std::string strDetail;  // what happened, in words; may be empty
};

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
