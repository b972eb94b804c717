// The day's first timer call, which loads all three files, as a host's
// timer thread waits for it: the module loaded as the host program loads
// it, the day's configuration given, and that one TimeCall timed, RUNS
// times (each after a new InitHQScan, so that each loads the files again).
// Built for Linux and for Windows, so that the DLL's first call can be
// timed under Wine beside the Linux module's (scripts/bench.sh).
//
// Usage: tavrink_first_call MODULE CONFIG [RUNS]
// Prints the median milliseconds of the first call; exit 0 when every
// first call sent a record.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/module_day.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    fprintf(stderr, "usage: %s MODULE CONFIG [RUNS]\n", argv[0]);
    return 2;
  }
  const int nRuns = argc == 4 ? atoi(argv[3]) : 5;
  CModuleDay day;
  if (nRuns < 1 || !day.Open(argv[1], argv[2])) return 3;
  CHostModule& module = day.Module();
  std::vector<double> vecMs;
  bool bSent = true;
  for (int i = 0; i < nRuns; ++i) {
    module.InitHQScan(0, 0, 0, day.Config());
    const unsigned long long nBefore = CModuleDay::Messages();
    const auto t0 = std::chrono::steady_clock::now();
    module.TimeCall(0);
    const auto t1 = std::chrono::steady_clock::now();
    bSent = bSent && CModuleDay::Messages() > nBefore;
    module.ReleaseHQScan();
    vecMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  std::sort(vecMs.begin(), vecMs.end());
  printf("%.2f\n", vecMs[vecMs.size() / 2]);
  return bSent ? 0 : 1;
}
