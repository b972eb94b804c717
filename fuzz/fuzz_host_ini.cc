// The host program's INI configuration on arbitrary text: it loads or says
// why not, and answers every lookup the module makes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/ini_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CIniConfig config;
  std::string err;
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (!config.LoadText(text, "fuzz.ini", "/nonexistent", &err)) {
    if (err.empty()) abort();  // a refusal always says why
    return 0;
  }
  static const char* const kStrings[][2] = {{"qarn", "bondmbrinfo"},
                                            {"qarn", "bondinvestorinfo"},
                                            {"qarn", "bondtradeinfo"},
                                            {"init_date", "1"}};
  for (const auto& k : kStrings)
    if (config.GetConfigString(k[0], k[1], "") == nullptr) abort();
  config.GetConfigInt("exchange_enable", "tavrink.dll_2_enable", 0);
  config.GetConfigInt("init_date", "check_init_date", 0);
  config.TakeNotes();
  return 0;
}
