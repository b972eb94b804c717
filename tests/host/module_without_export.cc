// A module that has every export of the binary interface but SpecialDeal:
// the host program must refuse it and name the missing export. None of its
// functions is ever called.
#include "host_link/host_api.h"

extern "C" {
TAVRINK_EXPORT int TAVRINK_CALL InitHQScan(int, int, int, IHostConfig*) {
  return 0;
}
TAVRINK_EXPORT void TAVRINK_CALL ReleaseHQScan(void) {}
TAVRINK_EXPORT int TAVRINK_CALL StartScan(int, int, int, int) { return 0; }
TAVRINK_EXPORT void TAVRINK_CALL StopScan(void) {}
TAVRINK_EXPORT int TAVRINK_CALL CallbackRegister(int, void*) { return 0; }
TAVRINK_EXPORT int TAVRINK_CALL DemandStock(int, int, int, int) { return 0; }
TAVRINK_EXPORT int TAVRINK_CALL RealCall(void) { return 1; }
TAVRINK_EXPORT int TAVRINK_CALL TimeCall(int) { return 1; }
TAVRINK_EXPORT int TAVRINK_CALL GetNewProperty(char*, char*, char*, char*,
                                               char*, char*, char*) {
  return -1;
}
}
