// How much a list may change from one day to the next: the share of the
// day before's records added, removed or changed, against --max-change.
// diff fails on it; check --against judges it as a finding of the day.
#ifndef TAVRINK_HOST_DIFF_CHANGE_LIMITS_H_
#define TAVRINK_HOST_DIFF_CHANGE_LIMITS_H_

#include <string>
#include <vector>

#include "host/diff/diff_result.h"
#include "host/diff/list_changes.h"

// The share of yesterday's records that were added, removed or changed, in
// percent, rounded to two decimals; false when yesterday sent none and
// today some (no share of nothing).
bool ChangePercent(const ListDiff& diff, double* pPercent);

// "12.50%": a share as the reports show it.
std::string PercentText(double dPercent);
// "12.5" for 12.5, "10" for 10: --max-change as the operator wrote it.
std::string NumberText(double d);

// What --max-change PCT finds of one list, in words: its changes past the
// share, its shrinking past it.
void JudgeListChange(const ListDiff& diff, double dMaxChange,
                     std::vector<std::string>* pFailures);

// Applies --max-change PCT: a list whose added, removed and changed records
// together exceed PCT percent of yesterday's count (any, when yesterday
// sent none), or that shrinks by more than PCT percent, fails the run.
// Both days resolved for one date (JudgeSameDate) fail it too: no change
// from a day to itself says anything of the day before.
void JudgeMaxChange(double dMaxChange, DiffReport* pReport);

#endif  // TAVRINK_HOST_DIFF_CHANGE_LIMITS_H_
