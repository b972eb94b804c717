/*
 * Settles the severity of the kept findings first, then takes three grounds for failing the day:
 * those findings, the comparisons' counts by cause, and the minimums. bAccepted starts true and
 * can only be lowered, so the grounds may come in any order.
 */
#include "host/check/check_verdict.h"

#include <algorithm>
#include <utility>
#include <vector>

void JudgeVerdict(const CheckSettings& settings, const CCompareStream* pStreams,
                  CheckReport* pReport) {
  const SeverityPolicy& policy = settings.stPolicy.value;
  int iSeverityFailing = SEVERITY_ERROR;
  SeverityOfFailOn(settings.strFailOn.value, &iSeverityFailing);
  std::vector<Finding>& vecFindings = pReport->vecFindings;
  size_t nKept = 0;
  for (Finding& finding : vecFindings) {
    finding.eSeverity =
        policy.Of(finding.eList, finding.eCause, finding.bRaised);
    if (finding.eSeverity == SEVERITY_IGNORE) {
      ++pReport->mapIgnored[finding.eCause];
      continue;
    }
    // Until something is dropped, nKept points at the finding itself, and moving it onto itself
    // could empty its strings. With the second of three ignored, the third moves to index 1.
    if (&vecFindings[nKept] != &finding)
      vecFindings[nKept] = std::move(finding);
    ++nKept;
  }
  vecFindings.resize(nKept);
  // Stable, so findings of one line stay in the order they were made; StreamFindings needs this
  // order to merge in the replayed ones.
  std::stable_sort(vecFindings.begin(), vecFindings.end(),
                   [](const Finding& a, const Finding& b) {
                     if (a.eList != b.eList) return a.eList < b.eList;
                     return a.iLine < b.iLine;
                   });
  pReport->bAccepted = true;
  auto judge = [&](int iSeverity) {
    // An error fails the day whatever the threshold is.
    if (iSeverity >= iSeverityFailing || iSeverity == SEVERITY_ERROR)
      pReport->bAccepted = false;
  };
  for (const Finding& finding : vecFindings) judge(finding.eSeverity);
  for (int i = 0; pStreams != nullptr && i < kListCount; ++i) {
    if (!pStreams[i].Streams()) continue;
    for (const auto& stKept : pStreams[i].KeptByCause()) {
      const Cause eCause = static_cast<Cause>(stKept.first.first);
      const Severity eSeverity =
          policy.Of(static_cast<ListKind>(i), eCause, stKept.first.second);
      if (eSeverity == SEVERITY_IGNORE)
        pReport->mapIgnored[eCause] += stKept.second;
      else
        judge(eSeverity);
    }
  }
  for (int i = 0; i < kListCount; ++i) {
    const long long nMin = settings.nMin[i].value;
    // With a minimum of 100, 99 sent fails and 100 passes; 0 never fails.
    if (pReport->lists[i].nSent < static_cast<uint64_t>(nMin)) {
      pReport->vecMinimumsMissed.push_back(MinimumMissed{
          static_cast<ListKind>(i), nMin, pReport->lists[i].nSent});
      pReport->bAccepted = false;
    }
  }
}
