// What diff finds of two days: each list's change from the one to the
// other, the changes counted by kind, and the verdict of --max-change. The
// command and the change limits (change_limits.h) fill it in; the writers
// only read it.
#ifndef TAVRINK_HOST_DIFF_DIFF_RESULT_H_
#define TAVRINK_HOST_DIFF_DIFF_RESULT_H_

#include <string>
#include <vector>

#include "host/diff/change_tally.h"
#include "host/diff/list_changes.h"
#include "host/diff/max_change.h"
#include "host/pass/day_pass.h"

struct DiffReport {
  DayPass stBefore;  // the days, without their records
  DayPass stAfter;
  ListDiff lists[kListCount];
  CChangeTally stChanges;                // counted, and the first rows kept
  ChangeLimits stLimits;                 // --max-change, none when not given
  std::vector<std::string> vecFailures;  // why --max-change fails the run
  std::vector<std::string> vecNotes;     // the days' notes, marked by day
  bool bAccepted = true;  // the verdict: no list past --max-change
};

#endif  // TAVRINK_HOST_DIFF_DIFF_RESULT_H_
