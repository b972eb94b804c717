#include "host/diff/change_limits.h"

#include <cmath>
#include <cstdio>

#include "host/diff/day_pair.h"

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

void JudgeListChange(const ListDiff& diff, double dMaxChange,
                     std::vector<std::string>* pFailures) {
  const std::string strLimit =
      "more than --max-change " + NumberText(dMaxChange);
  const double dBefore = static_cast<double>(diff.nBefore);
  // Compared unrounded: a share just above the limit fails even when it
  // rounds to it.
  if (static_cast<double>(diff.Changes()) * 100.0 > dMaxChange * dBefore) {
    double dPercent = 0;
    const std::string strShare =
        ChangePercent(diff, &dPercent)
            ? PercentText(dPercent) + " of " + std::to_string(diff.nBefore)
            : "none sent before";
    pFailures->push_back(std::to_string(diff.Changes()) +
                         " records added, removed or changed (" + strShare +
                         "), " + strLimit + "%");
  }
  const bool bShrank = diff.nAfter < diff.nBefore;
  if (bShrank && static_cast<double>(diff.nBefore - diff.nAfter) * 100.0 >
                     dMaxChange * dBefore) {
    const double dShrink =
        100.0 * static_cast<double>(diff.nBefore - diff.nAfter) / dBefore;
    pFailures->push_back("shrank from " + std::to_string(diff.nBefore) +
                         " to " + std::to_string(diff.nAfter) + " records (" +
                         PercentText(dShrink) + "), " + strLimit + "%");
  }
}

void JudgeMaxChange(double dMaxChange, DiffReport* pReport) {
  pReport->bMaxChange = true;
  pReport->dMaxChange = dMaxChange;
  for (int i = 0; i < kListCount; ++i) {
    std::vector<std::string> vecFailures;
    JudgeListChange(pReport->lists[i], dMaxChange, &vecFailures);
    for (const std::string& strFailure : vecFailures)
      pReport->vecFailures.push_back(
          std::string(ListFactOf(static_cast<ListKind>(i)).pName) + ": " +
          strFailure);
  }
  std::string strSameDate;
  if (JudgeSameDate(PairDayOf(pReport->stBefore), PairDayOf(pReport->stAfter),
                    "--date", &strSameDate))
    pReport->vecFailures.push_back(strSameDate);
  pReport->bAccepted = pReport->vecFailures.empty();
}
