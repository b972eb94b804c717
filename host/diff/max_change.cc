/*
 * Turns limit texts such as "investor:added=5" into entries of a table indexed by scope and kind,
 * and finds the entry that judges a given change. Set parses an item and hands it to Put, which
 * weighs its source against that of the entry already stored; For then searches from the most
 * specific entry to the least. Items, ItemText and Text go the other way, from entries back to
 * text. An entry counts only when its bSet is true, so a limit of 0 differs from no limit.
 */
#include "host/diff/max_change.h"

#include <cmath>
#include <cstdlib>

#include "host/diff/change_limits.h"

namespace {

// Indexed by LimitKind, so the order must follow the enum. Set matches the same words, so a new
// spelling here also changes what it accepts.
const char* const kKindNames[kLimitKindCount] = {"total", "added", "removed",
                                                 "changed"};

// A share of 0 or more, written as a plain number.
bool ParsePercent(const std::string& strText, double* pPercent) {
  if (strText.empty() || strText.size() > 32) return false;
  // Digits and points alone pass, which keeps out forms strtod would take: signs, leading blanks,
  // exponents, hex, "inf" and "nan".
  for (char c : strText)
    if (!(c >= '0' && c <= '9') && c != '.') return false;
  char* pEnd = nullptr;
  const double d = strtod(strText.c_str(), &pEnd);
  // For "1.2.3" strtod stops at the second point, and for "." it converts nothing; in both cases
  // pEnd falls short of the end.
  if (pEnd != strText.c_str() + strText.size() || !std::isfinite(d))
    return false;
  *pPercent = d;
  return true;
}

}  // namespace

const char* LimitKindName(LimitKind eKind) { return kKindNames[eKind]; }

bool ChangeLimits::Set(const std::string& strItem, SettingFrom eSource,
                       const std::string& strOrigin, std::string* pError) {
  std::string strRest = strItem;
  int iScope = kEveryList;
  // "investor:added=5" gives the list "investor", then the kind "added" and the number "5"; a bare
  // "5" keeps kEveryList and LIMIT_TOTAL.
  const size_t nColon = strRest.find(':');
  bool bValid = true;
  if (nColon != std::string::npos) {
    const ListFact* pList = ListFactNamed(strRest.substr(0, nColon));
    bValid = pList != nullptr;
    if (bValid) iScope = pList->eKind;
    strRest = strRest.substr(nColon + 1);
  }
  LimitKind eKind = LIMIT_TOTAL;
  const size_t nEq = strRest.find('=');
  if (bValid && nEq != std::string::npos) {
    const std::string strKind = strRest.substr(0, nEq);
    bValid = false;
    // "total=" is the policy file's key; the command line leaves it out.
    for (int k = LIMIT_ADDED; k < kLimitKindCount; ++k)
      if (strKind == kKindNames[k]) {
        eKind = static_cast<LimitKind>(k);
        bValid = true;
      }
    strRest = strRest.substr(nEq + 1);
  }
  double dPercent = 0;
  if (!bValid || !ParsePercent(strRest, &dPercent)) {
    *pError = strOrigin + " " + strItem +
              ": write [LIST:][KIND=]PCT, LIST member, investor or trader, "
              "KIND added, removed or changed, PCT a number of 0 or more";
    return false;
  }
  Put(iScope, eKind, dPercent, eSource);
  return true;
}

void ChangeLimits::Put(int iScope, LimitKind eKind, double dPercent,
                       SettingFrom eSource) {
  Entry& entry = entries[iScope][eKind];
  // Only a strictly stronger source keeps its entry, so an equal one is overwritten. This needs
  // SettingFrom's values to rise with strength.
  if (entry.bSet && entry.eFrom > eSource) return;
  entry.bSet = true;
  entry.dPercent = dPercent;
  entry.eFrom = eSource;
}

bool ChangeLimits::Any() const {
  for (const auto& scope : entries)
    for (const Entry& entry : scope)
      if (entry.bSet) return true;
  return false;
}

const ChangeLimits::Entry* ChangeLimits::For(ListKind eList, LimitKind eKind,
                                             int* pScope,
                                             LimitKind* pFound) const {
  // With "investor=10" and "added=5" set, added investors are judged by 10, as a list's own total
  // comes before every list's kind; added traders by 5; removed traders by none.
  const std::pair<int, LimitKind> kOrder[] = {{eList, eKind},
                                              {eList, LIMIT_TOTAL},
                                              {kEveryList, eKind},
                                              {kEveryList, LIMIT_TOTAL}};
  for (const auto& stAt : kOrder) {
    const Entry& entry = entries[stAt.first][stAt.second];
    if (!entry.bSet) continue;
    *pScope = stAt.first;
    *pFound = stAt.second;
    return &entry;
  }
  // *pScope and *pFound stay unwritten here, so test the result before reading them.
  return nullptr;
}

std::string ChangeLimits::ItemText(int iScope, LimitKind eKind,
                                   double dPercent) {
  std::string strText;
  if (iScope != kEveryList)
    strText =
        std::string(ListFactOf(static_cast<ListKind>(iScope)).pName) + ":";
  // The total is written bare because Set refuses "total=".
  if (eKind != LIMIT_TOTAL) strText += std::string(kKindNames[eKind]) + "=";
  return strText + NumberText(dPercent);
}

std::vector<ChangeLimits::Item> ChangeLimits::Items() const {
  std::vector<Item> vecItems;
  // kEveryList equals kListCount, the highest scope index, so counting down puts it first.
  for (int iScope = kEveryList; iScope >= 0; --iScope) {
    for (int k = 0; k < kLimitKindCount; ++k) {
      const Entry& entry = entries[iScope][k];
      if (!entry.bSet) continue;
      const LimitKind eKind = static_cast<LimitKind>(k);
      std::string strName = kKindNames[k];
      if (iScope != kEveryList)
        strName = std::string(ListFactOf(static_cast<ListKind>(iScope)).pName) +
                  ":" + strName;
      vecItems.push_back(Item{strName, ItemText(iScope, eKind, entry.dPercent),
                              entry.dPercent, entry.eFrom});
    }
  }
  return vecItems;
}

std::string ChangeLimits::Text() const {
  std::string strText;
  for (const Item& item : Items())
    strText += (strText.empty() ? "" : ", ") + item.strText + "%" +
               (item.eFrom == FROM_POLICY_FILE ? " (policy file)" : "");
  return strText.empty() ? "none" : strText;
}
