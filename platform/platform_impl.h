// What each platform's implementation supplies to the code the platforms
// share (platform/test_hooks.cc). Not for use outside platform/.
#ifndef TAVRINK_PLATFORM_PLATFORM_IMPL_H_
#define TAVRINK_PLATFORM_PLATFORM_IMPL_H_

#include <cstdint>

#include "platform/platform.h"

// The local time from the system clock: GetLocalTime on Windows,
// localtime_r elsewhere.
void PlatformReadSystemClock(PlatformTime* pTime);

// Milliseconds of the system's monotonic clock (CLOCK_MONOTONIC /
// GetTickCount, which wraps after 49.7 days: callers compare differences).
int64_t PlatformReadMonotonicClock();

#endif  // TAVRINK_PLATFORM_PLATFORM_IMPL_H_
