/*
 * Detects a comparison of a day with itself, and reduces a day's pass to the two facts this takes.
 */
#include "host/diff/day_pair.h"

bool JudgeSameDate(const PairDay& before, const PairDay& after,
                   const char* pDateOption, std::string* pText) {
  // Both days must be templated: fixed paths can name different files even when the dates are
  // equal.
  if (before.strDate != after.strDate || !before.bTemplated ||
      !after.bTemplated)
    return false;
  *pText = "both days' paths have date templates and were resolved for " +
           after.strDate +
           ": the day before's files are named for that day too (with one "
           "configuration, the day is compared with itself); give the day "
           "before's date with " +
           pDateOption;
  return true;
}

PairDay PairDayOf(const DayPass& day) {
  return {day.strDate, AnyTemplated(day.lists)};
}
