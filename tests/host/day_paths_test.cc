// The days a configuration's paths are resolved for: the calendar steps
// that check takes to the days around a missing file.
#include "host/day_files/day_paths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DayPaths, DayAfterCrossesMonthsYearsAndLeapDays) {
  struct Case {
    const char* pFrom;
    int nDays;
    const char* pTo;
  } const kCases[] = {
      {"20201105", 1, "20201106"},  {"20201105", -1, "20201104"},
      {"20201130", 1, "20201201"},  {"20201201", -1, "20201130"},
      {"20201231", 1, "20210101"},  {"20210101", -1, "20201231"},
      {"20200228", 1, "20200229"},  {"20210228", 1, "20210301"},
      {"19000228", 1, "19000301"},  {"20000228", 1, "20000229"},
      {"20200301", -1, "20200229"}, {"20201105", 365, "20211105"},
  };
  for (const Case& c : kCases) {
    Day day;
    ASSERT_TRUE(ParseDay(c.pFrom, &day)) << c.pFrom;
    EXPECT_EQ(DayText(DayAfter(day, c.nDays)), c.pTo)
        << c.pFrom << " " << c.nDays;
  }
}

}  // namespace
