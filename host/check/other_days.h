// A templated file of the day that is missing, looked for on the days
// around it: a job run for the wrong --date, or a day's files not yet
// delivered while yesterday's are, shows as such rather than as a file that
// is only missing.
#ifndef TAVRINK_HOST_CHECK_OTHER_DAYS_H_
#define TAVRINK_HOST_CHECK_OTHER_DAYS_H_

#include <string>

#include "host/day_files/day_paths.h"
#include "host/records/list_facts.h"

// What is there of eKind's file, configured in strConfig with date
// templates, for the day before day and the day after it: "; the file of
// 20201104 (the day before) is there: PATH; is --date right?", or empty
// when neither is there (or the configuration cannot be read again).
std::string OtherDaysText(const std::string& strConfig, const Day& day,
                          ListKind eKind);

#endif  // TAVRINK_HOST_CHECK_OTHER_DAYS_H_
