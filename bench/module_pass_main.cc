// The module's own pass of a day, as the fastest host could run it: the
// module loaded as the host program loads it, the day's configuration
// given, TimeCall until the pass is through, every message counted and
// nothing else done with it. The reference beside which the host program's
// `run` is measured: what run spends beyond this is its own.
//
// Usage: tavrink_module_pass MODULE CONFIG
// Exit 0 when the pass sent at least one message and ended.
#include <cstdio>

#include "bench/module_day.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: %s MODULE CONFIG\n", argv[0]);
    return 2;
  }
  CModuleDay day;
  if (!day.Open(argv[1], argv[2])) return 3;
  CHostModule& module = day.Module();
  module.InitHQScan(0, 0, 0, day.Config());
  // One record a call: the pass is through at the first call that says so.
  // A day that is not enabled says so at once, having sent nothing.
  while (module.TimeCall(0) != 1) {
  }
  module.ReleaseHQScan();
  printf("%llu messages\n", CModuleDay::Messages());
  return CModuleDay::Messages() > 0 ? 0 : 1;
}
