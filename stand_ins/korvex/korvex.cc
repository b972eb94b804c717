// Exports of the stand-in messaging library and its test controls.
#include <atomic>

#include "host_link/messaging.h"
#include "stand_ins/korvex/korvex_control.h"
#include "stand_ins/korvex/korvex_internal.h"

namespace {

std::atomic<int> g_iFault{KORVEX_FAULT_NONE};
std::atomic<int> g_iLiveObjects{0};

}  // namespace

namespace korvex {

int CurrentFault() { return g_iFault.load(std::memory_order_relaxed); }
void CountCreated() { g_iLiveObjects.fetch_add(1, std::memory_order_relaxed); }
void CountFreed() { g_iLiveObjects.fetch_sub(1, std::memory_order_relaxed); }

}  // namespace korvex

extern "C" {

// The version argument names the interface revision the caller was built
// for; the stand-in has one revision and serves it to every caller.
KORVEX_API IF2PackerV2* TAVRINK_CALL NewPacker(int /*iVersion*/) {
  if (korvex::CurrentFault() == KORVEX_FAULT_NO_PACKER) return nullptr;
  return korvex::CreatePacker();
}

KORVEX_API ESBMessage* TAVRINK_CALL NewESBMessage(int /*iVersion*/) {
  if (korvex::CurrentFault() == KORVEX_FAULT_NO_MESSAGE) return nullptr;
  return korvex::CreateMessage();
}

KORVEX_API void TAVRINK_CALL KorvexSetFault(int iFault) {
  g_iFault.store(iFault, std::memory_order_relaxed);
}

KORVEX_API int TAVRINK_CALL KorvexLiveObjects(void) {
  return g_iLiveObjects.load(std::memory_order_relaxed);
}

}  // extern "C"
