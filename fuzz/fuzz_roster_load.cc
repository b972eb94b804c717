// A roster feed on arbitrary files: loads, cuts and trims every line into
// its fields and sends a whole pass; every message must decode, every line
// must give one message, and the pass must end.
#include <cstdint>
#include <cstdlib>

#include "fuzz/feed_harness.h"
#include "host_link/wire.h"
#include "roster_feed/deal_jyxx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  tavrink_fuzz::InstallCallbacks();
  // The first byte picks the kind: investors (4 fields) or traders (3).
  const char* pKey = (data[0] & 1) ? kInvestorFileKey : kTraderFileKey;
  const std::string path = tavrink_fuzz::WriteInput(data + 1, size - 1);
  CDealJyxx feed(&tavrink_fuzz::ConfigFor(pKey, path), pKey);
  if (feed.Init() != 0) abort();
  if (feed.LoadFromFile() != 0) abort();
  const long nBefore = tavrink_fuzz::SentCount();
  long nSteps = 0;
  while (feed.SendStep() == 0) {
    if (++nSteps > static_cast<long>(size)) abort();  // more lines than bytes
  }
  if (tavrink_fuzz::SentCount() - nBefore != nSteps) abort();
  return 0;
}
