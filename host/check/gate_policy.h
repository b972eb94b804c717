// A policy file: the whole gate of check in one INI file that a morning job
// names with --policy, in the style of the module's own configuration.
//
//   [check]       fail_on = error|warning|never, settle = SECONDS,
//                 wait = SECONDS
//   [severity]    [LIST:]CAUSE = error|warning|note|ignore
//   [max_change]  [LIST:]KIND = PCT, KIND total (every kind together, as a
//                 bare --max-change PCT), added, removed or changed
//   [min]         LIST = N
//   [day_before]  config = PATH (its date templates resolved for the day
//                 before; relative to the policy file's folder),
//                 date = previous_weekday|previous_day|YYYYMMDD,
//                 holidays = YYYYMMDD ... (passed over by previous_weekday)
//
// LIST is member, investor or trader. Every value is checked as the
// command line's; an unknown section or key, or a line the INI reader
// makes nothing of, is refused with its line.
#ifndef TAVRINK_HOST_CHECK_GATE_POLICY_H_
#define TAVRINK_HOST_CHECK_GATE_POLICY_H_

#include <string>
#include <vector>

#include "host/check/check_settings.h"
#include "host/day_files/day_paths.h"

// How a standing policy finds the day before the checked one.
enum DayBeforeRule {
  DAY_BEFORE_WEEKDAY,  // the weekday before, passing over holidays
  DAY_BEFORE_DAY,      // the calendar day before
  DAY_BEFORE_DATE      // a date given
};

struct DayBeforePolicy {
  bool bGiven = false;    // the file has a [day_before] section
  std::string strConfig;  // with its date templates; empty for none
  DayBeforeRule eRule = DAY_BEFORE_WEEKDAY;
  Day date;  // DAY_BEFORE_DATE
  std::vector<Day> vecHolidays;
};

// Reads the policy file at strPath into *pSettings, each value it sets
// marked FROM_POLICY_FILE, and its [day_before] into *pDayBefore. Returns
// false, with the reason (and the file's line) in *pError, when the file
// cannot be read or holds what the gate does not know.
bool ReadGatePolicy(const std::string& strPath, CheckSettings* pSettings,
                    DayBeforePolicy* pDayBefore, std::string* pError);

// The day before day by the rule: the calendar day before, or the last
// weekday before it that is not one of the holidays (a Monday's is the
// Friday before), or the date given.
Day DayBeforeOf(const Day& day, const DayBeforePolicy& policy);

// Names the day before in *pSettings as the policy states it, where the
// command line does not: its day by the rule (for settings->day), and its
// configuration, the policy's path with its date templates resolved for
// that day. Nothing when the policy has no [day_before].
void SetDayBefore(const DayBeforePolicy& policy, CheckSettings* pSettings);

#endif  // TAVRINK_HOST_CHECK_GATE_POLICY_H_
