// check's verdict on a judged day: the policy gives each finding its
// severity (leaving out the ignored, which are only counted); an error, a
// finding at --fail-on or above, or a list under its --min fails the day.
#ifndef TAVRINK_HOST_CHECK_CHECK_VERDICT_H_
#define TAVRINK_HOST_CHECK_CHECK_VERDICT_H_

#include "host/check/check_result.h"
#include "host/check/check_settings.h"
#include "host/check/compare_stream.h"

// Gives pReport->vecFindings their severities, drops the ignored (counting
// them in mapIgnored), orders the rest by list and line, and sets
// bAccepted and vecMinimumsMissed. pStreams: the lists' comparisons
// (kListCount of them), whose findings count as they were judged; null
// when none ran.
void JudgeVerdict(const CheckSettings& settings, const CCompareStream* pStreams,
                  CheckReport* pReport);

#endif  // TAVRINK_HOST_CHECK_CHECK_VERDICT_H_
