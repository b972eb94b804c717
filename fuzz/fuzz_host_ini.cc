// The host program's INI configuration on arbitrary text: it loads or says
// why not, and answers every lookup the module makes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/day_files/ini_config.h"
#include "host_link/wire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CIniConfig config;
  std::string err;
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (!config.LoadText(text, "fuzz.ini", "/nonexistent", &err)) {
    if (err.empty()) abort();  // a refusal always says why
    return 0;
  }
  static const char* const kStrings[][2] = {
      {kFileSection, kMemberFileKey},
      {kFileSection, kInvestorFileKey},
      {kFileSection, kTraderFileKey},
      {kInitDateSection, kTradingDateKey}};
  for (const auto& k : kStrings)
    if (config.GetConfigString(k[0], k[1], "") == nullptr) abort();
  config.GetConfigInt(kEnableSection, kEnableKey, 0);
  config.GetConfigInt(kInitDateSection, kCheckDateKey, 0);
  config.TakeNotes();
  return 0;
}
