/*
 * Runs the day before through its own pass, then turns what differs between the two days into
 * findings in the caller's report. That one pass feeds both loops: its sent records are diffed and
 * held to the limits, and its list data is tested for files that did not change. The report must
 * already hold this day's lists.
 */
#include "host/check/against_rules.h"

#include <vector>

#include "host/check/stale_rules.h"
#include "host/diff/change_limits.h"
#include "host/pass/exit_codes.h"
#include "host/records/shown_text.h"

namespace {

// The changes of check --against are only counted (ListDiff).
class CChangesCounted : public ChangeSink {
 public:
  // Drops each change, because JudgeAgainst needs only what DiffList returns.
  void push_back(Change) override {}
};

}  // namespace

int JudgeAgainst(const CheckSettings& settings, const PassResult& pass,
                 CheckReport* pReport, std::string* pError) {
  DayPass dayBefore;
  const int iCode =
      RunDayPass(settings.strModule.value, settings.strAgainst.value,
                 settings.dayAgainst.value, &dayBefore, pError);
  // Leaves before the report is touched, so a failed day before adds nothing to it.
  if (iCode != EXIT_DONE) return iCode;
  const ChangeLimits& limits = settings.stMaxChange;
  AgainstReport& against = pReport->stAgainst;
  against.bGiven = true;
  against.strConfig = dayBefore.strConfig;
  against.strDate = dayBefore.strDate;
  against.stMaxChange = limits;
  CChangesCounted changes;
  for (int i = 0; i < kListCount; ++i) {
    const ListKind eKind = static_cast<ListKind>(i);
    against.lists[i] =
        DiffList(eKind, dayBefore.stPass.vecSent[i], pass.vecSent[i], &changes);
    std::vector<std::string> vecFailures;
    JudgeListChange(eKind, against.lists[i], limits, &vecFailures);
    for (const std::string& strFailure : vecFailures)
      pReport->vecFindings.push_back(MakeFinding(
          eKind, CAUSE_CHANGE_TOO_LARGE, 0,
          "from the day before (" + ShowSystemText(dayBefore.strConfig) +
              "): " + strFailure));
  }
  for (int i = 0; i < kListCount; ++i) {
    Finding finding;
    if (JudgeSameAsBefore(static_cast<ListKind>(i), pReport->lists[i],
                          dayBefore.lists[i], &finding))
      pReport->vecFindings.push_back(finding);
  }
  // Both passes count: waits of 200 and 300 ms are reported as 500.
  pReport->bQuietWait = pReport->bQuietWait || dayBefore.stPass.bQuietWait;
  pReport->nQuietWaitMillis += dayBefore.stPass.nQuietWaitMillis;
  for (const std::string& strNote : dayBefore.vecNotes)
    pReport->vecNotes.push_back("the day before: " + strNote);
  // Findings do not alter the exit code here; they only sit in the report.
  return EXIT_DONE;
}
