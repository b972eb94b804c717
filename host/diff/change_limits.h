// How much a list may change from one day to the next: the share of the
// day before's records added, removed or changed, against the limits of
// --max-change [LIST:][KIND=]PCT. diff fails on them; check --against
// judges them as findings of the day.
#ifndef TAVRINK_HOST_DIFF_CHANGE_LIMITS_H_
#define TAVRINK_HOST_DIFF_CHANGE_LIMITS_H_

#include <string>
#include <vector>

#include "host/diff/diff_result.h"
#include "host/diff/list_changes.h"
#include "host/diff/max_change.h"
#include "host/records/list_facts.h"

// The share of yesterday's records that were added, removed or changed, in
// percent, rounded to two decimals; false when yesterday sent none and
// today some (no share of nothing).
bool ChangePercent(const ListDiff& diff, double* pPercent);

// "12.50%": a share as the reports show it.
std::string PercentText(double dPercent);
// "12.5" for 12.5, "10" for 10: a limit as the operator wrote it.
std::string NumberText(double d);

// What the limits find of one list, in words, one failure per limit
// passed: the kinds of change judged together by a total past it (a list
// that sent nothing the day before passes none on any change), a kind
// past its own, the shrinking past the limit of the removed; a failure
// that counts changed records names the fields that moved most.
void JudgeListChange(ListKind eList, const ListDiff& diff,
                     const ChangeLimits& limits,
                     std::vector<std::string>* pFailures);

// Applies the limits to every list of the report; a list past one fails
// the run.
void JudgeMaxChange(const ChangeLimits& limits, DiffReport* pReport);

#endif  // TAVRINK_HOST_DIFF_CHANGE_LIMITS_H_
