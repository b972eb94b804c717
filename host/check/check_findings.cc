#include "host/check/check_findings.h"

namespace {

struct CauseFact {
  const char* pName;
  Severity eSeverity;
};

const CauseFact kCauses[kCauseCount] = {
    {"not_loaded", SEVERITY_ERROR},
    {"empty_list", SEVERITY_ERROR},
    {"held_back", SEVERITY_ERROR},
    {"no_id", SEVERITY_WARNING},
    {"duplicate_id", SEVERITY_WARNING},
    {"same_agency_no", SEVERITY_WARNING},
    {"not_member_element", SEVERITY_WARNING},
    {"cut", SEVERITY_WARNING},
    {"not_in_gbk", SEVERITY_WARNING},
    {"invalid_gbk", SEVERITY_WARNING},
    {"missing_field", SEVERITY_WARNING},
    {"empty_record", SEVERITY_WARNING},
    {"unknown_agency", SEVERITY_WARNING},
    {"extra_field", SEVERITY_NOTE},
};

}  // namespace

const char* CauseName(Cause eCause) { return kCauses[eCause].pName; }

Severity CauseSeverity(Cause eCause) { return kCauses[eCause].eSeverity; }

const char* SeverityName(Severity eSeverity) {
  switch (eSeverity) {
    case SEVERITY_ERROR:
      return "error";
    case SEVERITY_WARNING:
      return "warning";
    case SEVERITY_NOTE:
    default:
      return "note";
  }
}

bool SeverityOfFailOn(const std::string& strName, int* pSeverity) {
  if (strName == "error") {
    *pSeverity = SEVERITY_ERROR;
  } else if (strName == "warning") {
    *pSeverity = SEVERITY_WARNING;
  } else if (strName == "never") {
    *pSeverity = SEVERITY_ERROR + 1;
  } else {
    return false;
  }
  return true;
}
