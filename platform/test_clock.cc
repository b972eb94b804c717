// The local time as the module reads it: the system clock, or the date a
// test has set. The same on every platform.
#include <cstring>

#include "platform/platform.h"
#include "platform/platform_impl.h"
#include "platform/test_hooks.h"

namespace {

PlatformTime g_stTestDate;
bool g_bTestDate = false;
int64_t g_nTestMillis = 0;

}  // namespace

void PlatformGetLocalTime(PlatformTime* pTime) {
  if (g_bTestDate) {
    *pTime = g_stTestDate;
    return;
  }
  PlatformReadSystemClock(pTime);
}

void PlatformSetTestDate(int iYear, int iMonth, int iDay) {
  g_bTestDate = iYear != 0;
  memset(&g_stTestDate, 0, sizeof(g_stTestDate));
  g_stTestDate.wYear = static_cast<uint16_t>(iYear);
  g_stTestDate.wMonth = static_cast<uint16_t>(iMonth);
  g_stTestDate.wDay = static_cast<uint16_t>(iDay);
  g_stTestDate.wHour = 12;
}

int64_t PlatformMonotonicMillis() {
  return PlatformReadMonotonicClock() + g_nTestMillis;
}

void PlatformAddTestMillis(int64_t nMillis) { g_nTestMillis += nMillis; }
