// A module whose pass goes wrong as its configuration asks ([misbehave] how
// = "throw", "throw_at_init" or "never_ends"), for check to report it as
// pass_not_ended rather than to pass the day or to go down with it. It
// sends nothing.
#include <stdexcept>
#include <string>

#include "host_link/host_api.h"

namespace {
std::string g_strHow;
}  // namespace

extern "C" {
TAVRINK_EXPORT int TAVRINK_CALL InitHQScan(int, int, int,
                                           IHostConfig* pConfig) {
  const char* pHow = pConfig != nullptr
                         ? pConfig->GetConfigString("misbehave", "how", "")
                         : "";
  g_strHow = pHow != nullptr ? pHow : "";
  if (g_strHow == "throw_at_init") throw std::runtime_error("no memory left");
  return 0;
}
TAVRINK_EXPORT void TAVRINK_CALL ReleaseHQScan(void) {}
TAVRINK_EXPORT int TAVRINK_CALL StartScan(int, int, int, int) { return 0; }
TAVRINK_EXPORT void TAVRINK_CALL StopScan(void) {}
TAVRINK_EXPORT int TAVRINK_CALL CallbackRegister(int, void*) { return 0; }
TAVRINK_EXPORT int TAVRINK_CALL DemandStock(int, int, int, int) { return 0; }
TAVRINK_EXPORT int TAVRINK_CALL RealCall(void) { return 1; }
TAVRINK_EXPORT int TAVRINK_CALL TimeCall(int) {
  if (g_strHow == "throw") throw std::runtime_error("a record too long");
  return g_strHow == "never_ends" ? 0 : 1;
}
TAVRINK_EXPORT int TAVRINK_CALL GetNewProperty(char*, char*, char*, char*,
                                               char*, char*, char*) {
  return -1;
}
TAVRINK_EXPORT int TAVRINK_CALL SpecialDeal(int) { return 0; }
}
