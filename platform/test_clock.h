// Test hooks of the platform seam's clocks: tests move the date and let
// intervals pass without sleeping. Only tests and test tools call them; the
// module reads the clocks through platform/platform.h alone.
#ifndef TAVRINK_PLATFORM_TEST_CLOCK_H_
#define TAVRINK_PLATFORM_TEST_CLOCK_H_

#include <cstdint>

// While set, PlatformGetLocalTime reports this date (at noon) instead of
// the system clock. Passing a year of 0 returns to the clock.
void PlatformSetTestDate(int iYear, int iMonth, int iDay);

// Moves PlatformMonotonicMillis forward by nMillis.
void PlatformAddTestMillis(int64_t nMillis);

#endif  // TAVRINK_PLATFORM_TEST_CLOCK_H_
