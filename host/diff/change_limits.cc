/*
 * Turns the counts of a list's diff into shares of the day before's records and holds them against
 * the operator's limits. One entry point judges a single list and appends its failures as text;
 * the other runs it over all lists, prefixes the list names and sets the report's verdict.
 * Decisions are made on unrounded numbers, and rounding serves only the figures shown.
 */
#include "host/diff/change_limits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// Rounds by scaling: 3 changes in 800 records are 0.375 percent, which becomes 0.38.
bool ChangePercent(const ListDiff& diff, double* pPercent) {
  if (diff.nBefore == 0) {
    *pPercent = 0;
    return diff.Changes() == 0;
  }
  const double d = 100.0 * static_cast<double>(diff.Changes()) /
                   static_cast<double>(diff.nBefore);
  *pPercent = std::round(d * 100.0) / 100.0;
  return true;
}

std::string PercentText(double dPercent) {
  char szText[32];
  snprintf(szText, sizeof(szText), "%.2f%%", dPercent);
  return szText;
}

std::string NumberText(double d) {
  char szText[32];
  snprintf(szText, sizeof(szText), "%g", d);
  return szText;
}

namespace {

// "more than --max-change investor:added=5%": the limit as its source
// wrote it.
std::string LimitText(int iScope, LimitKind eKind,
                      const ChangeLimits::Entry& limit) {
  const std::string strItem =
      ChangeLimits::ItemText(iScope, eKind, limit.dPercent) + "%";
  return limit.eFrom == FROM_POLICY_FILE
             ? "more than the policy file's max_change " + strItem
             : "more than --max-change " + strItem;
}

// Compared unrounded: a share just above the limit fails even when it
// rounds to it. With no records the day before any change passes it.
bool Past(uint64_t nCount, uint64_t nBefore, double dPercent) {
  // Multiplied out instead of divided, so that nBefore 0 needs no case of its own: the right side
  // is 0 and a single change exceeds it. With 1000 records and a limit of 5, 50 changes stay
  // within it (5000 against 5000) and 51 do not.
  return static_cast<double>(nCount) * 100.0 >
         dPercent * static_cast<double>(nBefore);
}

std::string ShareText(uint64_t nCount, uint64_t nBefore) {
  if (nBefore == 0) return "none sent before";
  const double d =
      100.0 * static_cast<double>(nCount) / static_cast<double>(nBefore);
  return PercentText(std::round(d * 100.0) / 100.0) + " of " +
         std::to_string(nBefore);
}

// "; fields changed most: short_name 3, agency_no 1": at most three.
std::string FieldsMoved(ListKind eList, const ListDiff& diff) {
  // Pairs of count and field index, so that the index survives the sorting. The sort is stable:
  // fields with equal counts stay in field order.
  std::vector<std::pair<uint64_t, size_t>> vecFields;
  for (size_t i = 0; i < diff.vecFieldChanges.size(); ++i)
    if (diff.vecFieldChanges[i] > 0)
      vecFields.push_back({diff.vecFieldChanges[i], i});
  std::stable_sort(
      vecFields.begin(), vecFields.end(),
      [](const std::pair<uint64_t, size_t>& a,
         const std::pair<uint64_t, size_t>& b) { return a.first > b.first; });
  const ListFact& fact = ListFactOf(eList);
  std::string strText;
  for (size_t i = 0; i < vecFields.size() && i < 3; ++i) {
    // An index beyond the list's known fields has no name to show.
    if (vecFields[i].second >= static_cast<size_t>(fact.nFields)) continue;
    strText += std::string(strText.empty() ? "; fields changed most: " : ", ") +
               fact.pFields[vecFields[i].second].pName + " " +
               std::to_string(vecFields[i].first);
  }
  return strText;
}

}  // namespace

void JudgeListChange(ListKind eList, const ListDiff& diff,
                     const ChangeLimits& limits,
                     std::vector<std::string>* pFailures) {
  const LimitKind kKinds[] = {LIMIT_ADDED, LIMIT_REMOVED, LIMIT_CHANGED};
  const uint64_t nCounts[] = {diff.nAdded, diff.nRemoved, diff.nChanged};
  // The kinds that fall to a total are counted together, as one share.
  const ChangeLimits::Entry* pTotal = nullptr;
  int iTotalScope = ChangeLimits::kEveryList;
  uint64_t nTotal = 0;
  std::vector<std::string> vecTotalKinds;
  bool bTotalChanged = false;
  for (int k = 0; k < 3; ++k) {
    int iScope = 0;
    LimitKind eFound = LIMIT_TOTAL;
    // For returns the limit that applies and, through the two pointers, the scope and kind it was
    // found under. A kind without a limit is not judged.
    const ChangeLimits::Entry* pLimit =
        limits.For(eList, kKinds[k], &iScope, &eFound);
    if (pLimit == nullptr) continue;
    if (eFound == LIMIT_TOTAL) {
      pTotal = pLimit;
      iTotalScope = iScope;
      // Small changes can add up here: with 1000 records before and a total of 5 percent, 30 added
      // and 30 removed make 60 and fail together, though neither would alone.
      nTotal += nCounts[k];
      vecTotalKinds.push_back(LimitKindName(kKinds[k]));
      bTotalChanged = bTotalChanged || kKinds[k] == LIMIT_CHANGED;
      continue;
    }
    if (!Past(nCounts[k], diff.nBefore, pLimit->dPercent)) continue;
    pFailures->push_back(
        std::to_string(nCounts[k]) + " records " + LimitKindName(kKinds[k]) +
        " (" + ShareText(nCounts[k], diff.nBefore) + "), " +
        LimitText(iScope, eFound, *pLimit) +
        (kKinds[k] == LIMIT_CHANGED ? FieldsMoved(eList, diff) : ""));
  }
  if (pTotal != nullptr && Past(nTotal, diff.nBefore, pTotal->dPercent)) {
    std::string strKinds;
    // Joins the kinds as prose: "added", "added or changed", "added, removed or changed".
    for (size_t i = 0; i < vecTotalKinds.size(); ++i)
      strKinds += (i == 0                          ? ""
                   : i + 1 == vecTotalKinds.size() ? " or "
                                                   : ", ") +
                  vecTotalKinds[i];
    pFailures->push_back(
        std::to_string(nTotal) + " records " + strKinds + " (" +
        ShareText(nTotal, diff.nBefore) + "), " +
        LimitText(iTotalScope, LIMIT_TOTAL, *pTotal) +
        (bTotalChanged && diff.nChanged > 0 ? FieldsMoved(eList, diff) : ""));
  }
  // A list that shrinks has lost records net: judged by the limit of the
  // removed.
  int iScope = 0;
  LimitKind eFound = LIMIT_TOTAL;
  // Judged in addition to the removed count above, so one list can fail on both. The limit found
  // may also be a total. The test of nAfter against nBefore comes first because the counts are
  // unsigned and their difference would wrap for a list that grew; it also means that nBefore is
  // not 0 in the division below.
  const ChangeLimits::Entry* pRemoved =
      limits.For(eList, LIMIT_REMOVED, &iScope, &eFound);
  if (pRemoved != nullptr && diff.nAfter < diff.nBefore &&
      Past(diff.nBefore - diff.nAfter, diff.nBefore, pRemoved->dPercent)) {
    const double dShrink = 100.0 *
                           static_cast<double>(diff.nBefore - diff.nAfter) /
                           static_cast<double>(diff.nBefore);
    pFailures->push_back("shrank from " + std::to_string(diff.nBefore) +
                         " to " + std::to_string(diff.nAfter) + " records (" +
                         PercentText(dShrink) + "), " +
                         LimitText(iScope, eFound, *pRemoved));
  }
}

// Needs the report's lists to be filled in already. The verdict rests on the whole of vecFailures,
// so a failure that was there before the call rejects the run as well.
void JudgeMaxChange(const ChangeLimits& limits, DiffReport* pReport) {
  pReport->stLimits = limits;
  for (int i = 0; i < kListCount; ++i) {
    const ListKind eList = static_cast<ListKind>(i);
    std::vector<std::string> vecFailures;
    JudgeListChange(eList, pReport->lists[i], limits, &vecFailures);
    for (const std::string& strFailure : vecFailures)
      pReport->vecFailures.push_back(std::string(ListFactOf(eList).pName) +
                                     ": " + strFailure);
  }
  pReport->bAccepted = pReport->vecFailures.empty();
}
