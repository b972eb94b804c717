// Test hooks of the platform seam: tests move the date, let intervals pass
// without sleeping, count the files opened, and change a file while it is
// being read. Only tests and test tools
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

// While set, called with the path at every PlatformFileRead: after a file
// was read and before its stamp is taken again. Null (no call) unless a
// test sets it.
void PlatformSetReadHook(void (*pfnHook)(const char* pPath));

#endif  // TAVRINK_PLATFORM_TEST_HOOKS_H_
