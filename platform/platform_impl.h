// What each platform's implementation supplies to the code the platforms
// share (platform/test_clock.cc, platform/gbk_display.cc). Not for use
// outside platform/.
#ifndef TAVRINK_PLATFORM_PLATFORM_IMPL_H_
#define TAVRINK_PLATFORM_PLATFORM_IMPL_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/platform.h"

// The local time from the system clock: GetLocalTime on Windows,
// localtime_r elsewhere.
void PlatformReadSystemClock(PlatformTime* pTime);

// Milliseconds of the system's monotonic clock (CLOCK_MONOTONIC /
// GetTickCount, which wraps after 49.7 days: callers compare differences).
int64_t PlatformReadMonotonicClock();

// Appends the UTF-8 form of the one GBK character p[0..n) (n is 1 or 2) to
// *pOut; false, with nothing appended, when it is not valid GBK.
bool PlatformAppendGbkChar(const char* p, size_t n, std::string* pOut);

#endif  // TAVRINK_PLATFORM_PLATFORM_IMPL_H_
