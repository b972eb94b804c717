// The module's own pass of a day, as the fastest host could run it: the
// module loaded as the host program loads it, the day's configuration
// given, TimeCall until the pass is through, every message counted and
// nothing else done with it. The reference beside which the host program's
// `run` is measured: what run spends beyond this is its own.
//
// Usage: tavrink_module_pass MODULE CONFIG
// Exit 0 when the pass sent at least one message and ended.
#include <cstdio>
#include <string>

#include "host/day_files/ini_config.h"
#include "host/pass/exit_codes.h"
#include "host/pass/host_module.h"

namespace {

unsigned long long g_nMessages = 0;

int TAVRINK_CALL OnSend(const char*, int, int, int, int) {
  ++g_nMessages;
  return 0;
}

int TAVRINK_CALL OnLog(const char*, int, int) { return 0; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: %s MODULE CONFIG\n", argv[0]);
    return 2;
  }
  CHostModule module;
  CIniConfig config;
  std::string strError;
  if (module.Load(argv[1], &strError) != EXIT_DONE ||
      !config.Load(argv[2], &strError)) {
    fprintf(stderr, "%s\n", strError.c_str());
    return 3;
  }
  module.CallbackRegister(CALLBACK_TYPE_SEND, reinterpret_cast<void*>(&OnSend));
  module.CallbackRegister(CALLBACK_TYPE_LOG, reinterpret_cast<void*>(&OnLog));
  module.InitHQScan(0, 0, 0, &config);
  // One record a call: the pass is through at the first call that says so.
  // A day that is not enabled says so at once, having sent nothing.
  while (module.TimeCall(0) != 1) {
  }
  module.ReleaseHQScan();
  printf("%llu messages\n", g_nMessages);
  return g_nMessages > 0 ? 0 : 1;
}
