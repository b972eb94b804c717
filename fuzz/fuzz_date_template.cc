// Date templates resolved in arbitrary paths: the path never changes length
// and nothing is written past it.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/date_template.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The first byte picks the month, so that every month character is tried.
  PlatformTime stDate = {};
  stDate.wYear = 2020;
  stDate.wMonth = static_cast<uint16_t>(1 + data[0] % 12);
  stDate.wDay = static_cast<uint16_t>(1 + data[0] % 28);
  std::string path(reinterpret_cast<const char*>(data + 1), size - 1);
  path = path.c_str();  // a C string ends at its first zero byte
  std::string buffer = path;
  if (ReplaceFileNameDate(&buffer[0], stDate) != 0) abort();
  if (strlen(buffer.c_str()) != path.size()) abort();
  // A second call finds nothing left to replace.
  std::string again = buffer;
  ReplaceFileNameDate(&again[0], stDate);
  if (again != buffer) abort();
  return 0;
}
