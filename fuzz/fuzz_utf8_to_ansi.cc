// UTF-8 to GBK conversion of arbitrary bytes into the member feed's buffer
// sizes: never writes past the destination, and a result is terminated.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string src(reinterpret_cast<const char*>(data), size);
  src = src.c_str();
  for (size_t nDst : {1u, 16u, 41u, 128u}) {
    // Exactly nDst bytes, so that the sanitizer sees any overrun.
    std::vector<char> dst(nDst, 'x');
    const int n = PlatformUtf8ToAnsi(src.c_str(), dst.data(), nDst, 512);
    if (n >= 0) {
      if (static_cast<size_t>(n) >= nDst || dst[n] != 0) abort();
      if (strlen(dst.data()) != static_cast<size_t>(n)) abort();
    } else if (dst[0] != 0) {
      abort();
    }
  }
  return 0;
}
