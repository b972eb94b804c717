// The day a configuration's paths are taken for: their date templates
// resolved by the module's own routine, for today or a day given as
// YYYYMMDD.
#ifndef TAVRINK_HOST_DAY_FILES_DAY_PATHS_H_
#define TAVRINK_HOST_DAY_FILES_DAY_PATHS_H_

#include <string>

struct Day {
  int iYear = 0;
  int iMonth = 0;
  int iDay = 0;
};

// Today, by the local clock.
Day Today();

// Whether strText names a real day as YYYYMMDD; the day in *pDay.
bool ParseDay(const std::string& strText, Day* pDay);

// "YYYYMMDD".
std::string DayText(const Day& day);

// The day nDays after day (before it when negative), by the calendar.
Day DayAfter(const Day& day, int nDays);

// strPath with every date template resolved for day, as the module
// resolves it for the day it is set up on.
std::string ResolveDateTemplates(const std::string& strPath, const Day& day);

#endif  // TAVRINK_HOST_DAY_FILES_DAY_PATHS_H_
