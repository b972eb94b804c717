// Waiting for a day's files to be written whole before check reads them:
// a file still being copied in would be judged half there.
#ifndef TAVRINK_HOST_CHECK_SETTLE_FILES_H_
#define TAVRINK_HOST_CHECK_SETTLE_FILES_H_

#include <vector>

#include "host/check/check_findings.h"
#include "host/pass/day_pass.h"

// Waits until no configured file's size or time, as this machine sees them
// on its monotonic clock, has changed for dSettle seconds, at most dWait
// seconds. False when some still changed at the deadline; each of those
// lists gets a changed_during_check finding in *pFindings.
bool SettleFiles(const DayList lists[kListCount], double dSettle, double dWait,
                 std::vector<Finding>* pFindings);

#endif  // TAVRINK_HOST_CHECK_SETTLE_FILES_H_
