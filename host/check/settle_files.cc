#include "host/check/settle_files.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/platform.h"

namespace {

// Each configured file's stamp; {-1, -1} for one that is not configured or
// cannot be seen.
void StampFiles(const DayList lists[kListCount],
                PlatformFileStamp stamp[kListCount]) {
  for (int i = 0; i < kListCount; ++i) {
    stamp[i] = PlatformFileStamp{-1, -1};
    if (lists[i].bConfigured &&
        !PlatformGetFileStamp(lists[i].strResolved.c_str(), &stamp[i]))
      stamp[i] = PlatformFileStamp{-1, -1};
  }
}

}  // namespace

bool SettleFiles(const DayList lists[kListCount], double dSettle, double dWait,
                 std::vector<Finding>* pFindings) {
  const int64_t nSettleMs = static_cast<int64_t>(dSettle * 1000.0);
  const int64_t nStart = PlatformMonotonicMillis();
  const int64_t nDeadline = nStart + static_cast<int64_t>(dWait * 1000.0);
  PlatformFileStamp last[kListCount];
  StampFiles(lists, last);
  int64_t nSince = nStart;  // no change seen since
  bool bChanging[kListCount] = {false, false, false};
  for (;;) {
    const int64_t nNow = PlatformMonotonicMillis();
    if (nNow - nSince >= nSettleMs) return true;
    if (nNow >= nDeadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(
        std::min<int64_t>({100, nSettleMs, nDeadline - nNow})));
    PlatformFileStamp now[kListCount];
    StampFiles(lists, now);
    for (int i = 0; i < kListCount; ++i) {
      if (now[i] == last[i]) continue;
      bChanging[i] = true;
      nSince = PlatformMonotonicMillis();
      last[i] = now[i];
    }
  }
  char szText[160];
  snprintf(szText, sizeof(szText),
           "still changing after --wait %g seconds (--settle %g): the file is "
           "being written or copied; it was not judged",
           dWait, dSettle);
  for (int i = 0; i < kListCount; ++i)
    if (bChanging[i])
      pFindings->push_back(MakeFinding(static_cast<ListKind>(i),
                                       CAUSE_CHANGED_DURING_CHECK, 0, szText));
  return false;
}
