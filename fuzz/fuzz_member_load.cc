// The member feed on arbitrary member files: loads, then sends a whole pass;
// every message must decode, and the pass must end.
#include <cstdint>
#include <cstdlib>

#include "fuzz/feed_harness.h"
#include "host_link/wire.h"
#include "member_feed/deal_xyhg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tavrink_fuzz::InstallCallbacks();
  const std::string path = tavrink_fuzz::WriteInput(data, size);
  CDealXyhg feed(&tavrink_fuzz::ConfigFor(kMemberFileKey, path));
  if (feed.Init() != 0) abort();
  if (feed.PrepareXyhgLend() != 0) return 0;
  // A pass sends each record once: at most as many steps as input bytes.
  for (size_t i = 0; i <= size + 1; ++i) {
    if (feed.DealTimeCall() == 1) return 0;
  }
  abort();  // the pass did not end
}
