// Test hooks of the platform seam: tests move the date, let intervals pass
// without sleeping, and count the files opened. Only tests and test tools
// call them; the module uses the seam through platform/platform.h alone.
#ifndef TAVRINK_PLATFORM_TEST_HOOKS_H_
#define TAVRINK_PLATFORM_TEST_HOOKS_H_

#include <cstdint>

// While set, PlatformGetLocalTime reports this date (at noon) instead of
// the system clock. Passing a year of 0 returns to the clock.
void PlatformSetTestDate(int iYear, int iMonth, int iDay);

// Moves PlatformMonotonicMillis forward by nMillis.
void PlatformAddTestMillis(int64_t nMillis);

// The calls of PlatformOpenBinary so far in this process, opened or not, so
// that tests can tell that a file was not read again.
int64_t PlatformOpenCount();

#endif  // TAVRINK_PLATFORM_TEST_HOOKS_H_
