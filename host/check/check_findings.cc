/*
 * Holds the name and default severity of every cause, and resolves what an operator set against
 * those defaults. Settings enter as text through Set, which parses them and hands them to Put; Put
 * settles which source wins within one scope and cause. Of later reads the same table from the
 * narrowest scope outwards, and Items lists it for the reports.
 */
#include "host/check/check_findings.h"

namespace {

struct CauseFact {
  const char* pName;
  Severity eSeverity;
};

// Indexed by Cause, so the rows must keep the enum's order. A row too many fails to compile, but a
// missing one leaves a null name at the end, which CauseNamed would then compare with.
const CauseFact kCauses[kCauseCount] = {
    {"config_typo", SEVERITY_ERROR},
    {"same_file", SEVERITY_ERROR},
    {"not_loaded", SEVERITY_ERROR},
    {"wrong_format", SEVERITY_ERROR},
    {"wrong_encoding", SEVERITY_ERROR},
    {"field_count", SEVERITY_ERROR},
    {"header_line", SEVERITY_ERROR},
    {"cut_last_line", SEVERITY_ERROR},
    {"changed_during_check", SEVERITY_ERROR},
    {"stale_file", SEVERITY_WARNING},
    {"same_as_before", SEVERITY_WARNING},
    {"members_same_as_before", SEVERITY_NOTE},
    {"pass_not_ended", SEVERITY_ERROR},
    {"empty_list", SEVERITY_ERROR},
    {"held_back", SEVERITY_ERROR},
    {"change_too_large", SEVERITY_ERROR},
    {"not_sent", SEVERITY_ERROR},
    {"no_id", SEVERITY_ERROR},
    {"duplicate_id", SEVERITY_WARNING},
    {"same_agency_no", SEVERITY_ERROR},
    {"not_member_element", SEVERITY_ERROR},
    {"ignored_element", SEVERITY_NOTE},
    {"cut", SEVERITY_WARNING},
    {"not_in_gbk", SEVERITY_WARNING},
    {"invalid_gbk", SEVERITY_ERROR},
    {"missing_field", SEVERITY_ERROR},
    {"empty_record", SEVERITY_ERROR},
    {"unknown_agency", SEVERITY_WARNING},
    {"extra_field", SEVERITY_NOTE},
};

// Ordered from SEVERITY_IGNORE upwards. As that is -1, index and severity differ by one: "ignore"
// is at 0, "error" (2) at 3.
const char* const kSeverityNames[] = {"ignore", "note", "warning", "error"};

}  // namespace

const char* CauseName(Cause eCause) { return kCauses[eCause].pName; }

Severity CauseSeverity(Cause eCause) { return kCauses[eCause].eSeverity; }

bool CauseNamed(const std::string& strName, Cause* pCause) {
  for (int c = 0; c < kCauseCount; ++c) {
    if (strName != kCauses[c].pName) continue;
    *pCause = static_cast<Cause>(c);
    return true;
  }
  return false;
}

const char* SeverityName(Severity eSeverity) {
  return kSeverityNames[eSeverity - SEVERITY_IGNORE];
}

// For "investor:cut=note", nEq is 12 and nColon 8, which gives the list "investor", the cause
// "cut" and level index 1, stored as SEVERITY_NOTE (0). A rejected item changes no entry.
bool SeverityPolicy::Set(const std::string& strItem, SettingFrom eSource,
                         const std::string& strOrigin, std::string* pError) {
  const size_t nEq = strItem.find('=');
  const std::string strName = strItem.substr(0, nEq);
  const size_t nColon = strName.find(':');
  int iScope = kEveryList;
  bool bScope = true;
  if (nColon != std::string::npos) {
    const ListFact* pList = ListFactNamed(strName.substr(0, nColon));
    bScope = pList != nullptr;
    if (bScope) iScope = pList->eKind;
  }
  Cause eCause = CAUSE_NOT_LOADED;
  // Demanding the '=' here also protects the level loop: without one, nEq + 1 would wrap to 0 and
  // the whole item would be read as a level.
  const bool bCause =
      bScope && nEq != std::string::npos &&
      CauseNamed(
          nColon == std::string::npos ? strName : strName.substr(nColon + 1),
          &eCause);
  int iLevel = -1;
  for (int i = 0; bCause && i < 4; ++i)
    if (strItem.substr(nEq + 1) == kSeverityNames[i]) iLevel = i;
  if (!bCause || iLevel < 0) {
    std::string strCauses;
    for (int c = 0; c < kCauseCount; ++c)
      strCauses += std::string(c == 0 ? "" : ", ") + kCauses[c].pName;
    *pError = strOrigin + " " + strItem +
              ": write [LIST:]CAUSE=error, warning, note or ignore (LIST "
              "member, investor or trader); the causes are " +
              strCauses;
    return false;
  }
  // True means the item was well formed; Put may still have kept a stronger source's entry.
  Put(iScope, eCause, static_cast<Severity>(iLevel + SEVERITY_IGNORE), eSource);
  return true;
}

void SeverityPolicy::Put(int iScope, Cause eCause, Severity eSeverity,
                         SettingFrom eSource) {
  Entry& entry = entries[iScope][eCause];
  // Relies on SettingFrom rising from weak to strong. The comparison is strict, so an equal source
  // overwrites and the later setting stands.
  if (entry.bSet && entry.eFrom > eSource) return;
  entry.bSet = true;
  entry.eSeverity = eSeverity;
  entry.eFrom = eSource;
}

// Scope is tried before source: "investor:cut=note" from a weak source still beats "cut=error"
// from the command line for investors. Any setting also outranks bRaised, so "cut=warning" lowers
// even a cut identifier to a warning.
Severity SeverityPolicy::Of(ListKind eList, Cause eCause, bool bRaised) const {
  if (entries[eList][eCause].bSet) return entries[eList][eCause].eSeverity;
  if (entries[kEveryList][eCause].bSet)
    return entries[kEveryList][eCause].eSeverity;
  if (bRaised) return SEVERITY_ERROR;
  return kCauses[eCause].eSeverity;
}

std::vector<SeverityPolicy::Item> SeverityPolicy::Items() const {
  std::vector<Item> vecItems;
  // kEveryList is the last index, so counting down puts it first and then the lists in reverse
  // order of ListKind.
  for (int iScope = kEveryList; iScope >= 0; --iScope) {
    const std::string strScope =
        iScope == kEveryList
            ? std::string()
            : std::string(ListFactOf(static_cast<ListKind>(iScope)).pName) +
                  ":";
    for (int c = 0; c < kCauseCount; ++c) {
      const Entry& entry = entries[iScope][c];
      if (entry.bSet)
        vecItems.push_back(
            Item{strScope + kCauses[c].pName, entry.eSeverity, entry.eFrom});
    }
  }
  return vecItems;
}

// The result is an int because "never" yields 3, which is no Severity. An unknown name leaves
// *pSeverity as it was.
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

// The severity stays at the struct's default, an error, whatever the cause; the policy has to be
// applied afterwards.
Finding MakeFinding(ListKind eList, Cause eCause, int iLine,
                    const std::string& strDetail) {
  Finding finding;
  finding.eList = eList;
  finding.eCause = eCause;
  finding.iLine = iLine;
  finding.strDetail = strDetail;
  return finding;
}
