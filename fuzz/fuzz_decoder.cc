// The message decoder on arbitrary bytes: it accepts or rejects, and never
// reads past the buffer (the buffer is an exact-size heap copy).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "stand_ins/korvex/decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> copy(data, data + size);
  korvex::DecodedMessage msg;
  std::string err;
  if (!korvex::DecodeMessage(copy.data(), copy.size(), &msg, &err) &&
      err.empty())
    abort();  // a rejection always says why
  korvex::DecodedPack pack;
  err.clear();
  if (!korvex::DecodePack(copy.data(), copy.size(), &pack, &err) && err.empty())
    abort();
  return 0;
}
