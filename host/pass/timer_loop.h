// The host's timer: the one place the host program calls the module's
// TimeCall, paced as the caller asks (a pass for check and diff, the
// operator's interval and limits for run).
#ifndef TAVRINK_HOST_PASS_TIMER_LOOP_H_
#define TAVRINK_HOST_PASS_TIMER_LOOP_H_

#include <csignal>
#include <cstdint>
#include <functional>

#include "host/pass/host_module.h"

struct TimerPacing {
  uint64_t nMaxTicks = 0;   // stop after this many calls; 0: no limit
  uint64_t nMaxPasses = 1;  // stop after this many passes; 0: no limit
  int64_t nIntervalMs = 0;  // pause between calls
  // Set (by a signal handler) to stop after the current call or pause;
  // null for none.
  const volatile std::sig_atomic_t* pStop = nullptr;
  // Called before each call with its number (from 1), and may wait there;
  // null for none.
  std::function<void(uint64_t nTick)> fnBeforeCall;
};

// What the timer did so far; kept up to date as it goes, so that a caller
// that catches what a call threw still has the count.
struct TimerRun {
  uint64_t nTicks = 0;   // TimeCall calls, the one under way included
  uint64_t nPasses = 0;  // calls that returned 1: a pass ended
};

// Calls TimeCall(0) of the loaded module until a limit is reached or
// *pacing.pStop is set, pausing nIntervalMs between calls (in slices, so
// that a stop is prompt); fnAfterCall (when given) after each call with
// its result.
void RunTimer(CHostModule* pModule, const TimerPacing& pacing, TimerRun* pRun,
              const std::function<void(int iResult)>& fnAfterCall = nullptr);

#endif  // TAVRINK_HOST_PASS_TIMER_LOOP_H_
