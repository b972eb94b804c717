// The host program's view of a sent message on arbitrary bytes: decoded or
// refused with a reason, and always written as one line of JSON.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/output/record_writer.h"
#include "host/records/record_view.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> copy(data, data + size);  // exact-size buffer
  const RecordView view = ViewMessage(copy.data(), copy.size(), 1, 1);
  if (!view.bDecoded && view.strError.empty()) abort();
  const std::string json = RecordJson(view);
  if (json.empty() || json.find('\n') != std::string::npos) abort();
  return 0;
}
