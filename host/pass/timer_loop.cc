/*
 * Calls TimeCall(0) in a loop on the caller's own thread and counts calls and passes in the
 * caller's TimerRun. The stop flag is read before each call and between slices of a pause, so a
 * call under way is not cut short.
 */
#include "host/pass/timer_loop.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

bool Stopped(const TimerPacing& pacing) {
  return pacing.pStop != nullptr && *pacing.pStop != 0;
}

}  // namespace

void RunTimer(CHostModule* pModule, const TimerPacing& pacing, TimerRun* pRun,
              const std::function<void(int iResult)>& fnAfterCall) {
  const auto tInterval = std::chrono::milliseconds(pacing.nIntervalMs);
  while (!Stopped(pacing)) {
    if (pacing.fnBeforeCall) pacing.fnBeforeCall(pRun->nTicks + 1);
    ++pRun->nTicks;
    const int iResult = pModule->TimeCall(0);
    if (iResult == 1) ++pRun->nPasses;
    if (fnAfterCall) fnAfterCall(iResult);
    // The counts are not reset on entry, so both limits include what pRun already holds.
    if (pacing.nMaxPasses > 0 && pRun->nPasses >= pacing.nMaxPasses) break;
    if (pacing.nMaxTicks > 0 && pRun->nTicks >= pacing.nMaxTicks) break;
    if (pacing.nIntervalMs <= 0) continue;
    const auto tEnd = std::chrono::steady_clock::now() + tInterval;
    // A pause of 120 ms sleeps about 50, 50 and 20 ms.
    while (!Stopped(pacing) && std::chrono::steady_clock::now() < tEnd)
      std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
          tEnd - std::chrono::steady_clock::now(),
          std::chrono::milliseconds(50)));
  }
}
