// What the test hooks move, the same on every platform: the local time as
// the module reads it (the system clock, or the date a test has set), the
// monotonic clock's offset, and the hook called once a file has been read.
#include "platform/test_hooks.h"

#include <cstring>

#include "platform/platform.h"
#include "platform/platform_impl.h"

namespace {

PlatformTime g_stTestDate;
bool g_bTestDate = false;
int64_t g_nTestMillis = 0;
void (*g_pfnReadHook)(const char* pPath) = nullptr;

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

void PlatformFileRead(const char* pPath) {
  if (g_pfnReadHook != nullptr) g_pfnReadHook(pPath);
}

void PlatformSetReadHook(void (*pfnHook)(const char* pPath)) {
  g_pfnReadHook = pfnHook;
}
