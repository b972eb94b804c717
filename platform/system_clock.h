// What each platform's implementation supplies to the shared clock
// (platform/test_clock.cc). Not for use outside platform/.
#ifndef TAVRINK_PLATFORM_SYSTEM_CLOCK_H_
#define TAVRINK_PLATFORM_SYSTEM_CLOCK_H_

#include "platform/platform.h"

// The local time from the system clock: GetLocalTime on Windows,
// localtime_r elsewhere.
void PlatformReadSystemClock(PlatformTime* pTime);

#endif  // TAVRINK_PLATFORM_SYSTEM_CLOCK_H_
