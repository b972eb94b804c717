// Two days compared, the day before and the day after: both must name
// their own files. With date templates, the date each was resolved for is
// what names them, and one date for both compares a day with itself.
#ifndef TAVRINK_HOST_DIFF_DAY_PAIR_H_
#define TAVRINK_HOST_DIFF_DAY_PAIR_H_

#include <string>

#include "host/pass/day_pass.h"

// True, with the reason in *pText, when both days' paths have date
// templates and were resolved for one date: the "day before" is that day's
// own files (or files of a day that is not the day before), and no change
// from it means anything. pDateOption names the option that gives the day
// before its date.
// Each day is its date and whether its paths have date templates.
struct PairDay {
  std::string strDate;
  bool bTemplated;
};
bool JudgeSameDate(const PairDay& before, const PairDay& after,
                   const char* pDateOption, std::string* pText);

// A day of a pass as JudgeSameDate takes it.
PairDay PairDayOf(const DayPass& day);

#endif  // TAVRINK_HOST_DIFF_DAY_PAIR_H_
