// A stale file: the day's export did not run and left an older file in
// place. Both rules only warn by default: a file's time comes from the
// machine that wrote it, and a list may rightly stay the same from one day
// to the next (the member list often does).
#ifndef TAVRINK_HOST_CHECK_STALE_RULES_H_
#define TAVRINK_HOST_CHECK_STALE_RULES_H_

#include <cstdint>
#include <string>
#include <vector>

#include "host/check/check_findings.h"
#include "host/pass/day_pass.h"

// A file modified more than dMaxAgeHours before now by this machine's
// clock (nAgeMillis): a stale_file finding naming
// its time. False when younger, or when dMaxAgeHours is 0.
bool JudgeAge(ListKind eKind, const std::string& strModified,
              int64_t nAgeMillis, double dMaxAgeHours, Finding* pFinding);

// The age of each configured file of lists that exists (its stFile as
// looked at), by JudgeAge, into *pFindings.
void JudgeAges(const DayList lists[kListCount], double dMaxAgeHours,
               std::vector<Finding>* pFindings);

// A file of this day at another path than the day before's that holds the
// same bytes as it: same_as_before (for the member list
// members_same_as_before, whose default is lower) naming both files'
// times. False for the same path, or files that differ or cannot be read.
bool JudgeSameAsBefore(ListKind eKind, const DayList& today,
                       const DayList& before, Finding* pFinding);

#endif  // TAVRINK_HOST_CHECK_STALE_RULES_H_
