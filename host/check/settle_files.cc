/*
 * Polls the stamps of the configured files until none has changed for the settle window or the
 * deadline passes. Start records the first stamps; Settle compares against them and moves them
 * along, so it can be called again after the files are read anew. The deadline is fixed at
 * construction and shared by all Settle calls.
 */
#include "host/check/settle_files.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/platform.h"

CFileWatch::CFileWatch(double dSettle, double dWait)
    : m_dSettle(dSettle),
      m_dWait(dWait),
      m_nWindow(static_cast<int64_t>(dSettle * 1000.0)),
      m_nDeadline(PlatformMonotonicMillis() +
                  static_cast<int64_t>(dWait * 1000.0)) {}

void CFileWatch::Stamp(PlatformFileStamp stamp[kListCount]) const {
  for (int i = 0; i < kListCount; ++i) {
    // The fixed value for an unseen file makes its appearing or vanishing differ from the last
    // stamp, and so count as a change.
    stamp[i] = PlatformFileStamp{-1, -1};
    if (m_lists[i].bConfigured &&
        !PlatformGetFileStamp(m_lists[i].strResolved.c_str(), &stamp[i]))
      stamp[i] = PlatformFileStamp{-1, -1};
  }
}

void CFileWatch::Start(const DayList lists[kListCount]) {
  for (int i = 0; i < kListCount; ++i) m_lists[i] = lists[i];
  Stamp(m_last);
  m_nStillSince = PlatformMonotonicMillis();
}

bool CFileWatch::Settle(bool* pMoved) {
  *pMoved = false;
  for (bool& bChanging : m_bChanging) bChanging = false;
  const int64_t nFrom = PlatformMonotonicMillis();
  bool bStill = false;
  for (;;) {
    PlatformFileStamp now[kListCount];
    Stamp(now);
    for (int i = 0; i < kListCount; ++i) {
      if (now[i] == m_last[i]) continue;
      *pMoved = true;
      m_bChanging[i] = true;
      m_nStillSince = PlatformMonotonicMillis();
      m_last[i] = now[i];
    }
    const int64_t nNow = PlatformMonotonicMillis();
    // Tested before the deadline, so files already still long enough pass even when the time is
    // up. A window of 0 passes at the first look.
    if (nNow - m_nStillSince >= m_nWindow) {
      bStill = true;
      break;
    }
    if (nNow >= m_nDeadline) break;
    // With a window of 2000 ms and 1950 ms of stillness it sleeps 50 ms, not 100, unless the
    // deadline is nearer.
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min<int64_t>(
        {100, m_nWindow - (nNow - m_nStillSince), m_nDeadline - nNow})));
  }
  m_nWaited += PlatformMonotonicMillis() - nFrom;
  return bStill;
}

bool CFileWatch::DeadlinePassed() const {
  return PlatformMonotonicMillis() >= m_nDeadline;
}

// Meant for after Settle returned false: the flags are also set for a file that changed and then
// came to rest.
void CFileWatch::AddUnsettled(std::vector<Finding>* pFindings) const {
  char szText[200];
  snprintf(szText, sizeof(szText),
           "still changing after --wait %g seconds (--settle %g): the file is "
           "being written or copied; it was not judged",
           m_dWait, m_dSettle);
  for (int i = 0; i < kListCount; ++i)
    if (m_bChanging[i])
      pFindings->push_back(MakeFinding(static_cast<ListKind>(i),
                                       CAUSE_CHANGED_DURING_CHECK, 0, szText));
}
