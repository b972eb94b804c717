// repair's plan of one list's file on arbitrary bytes (the first byte picks
// the list): a gzip stream, UTF-16 or text of any kind is mended or refused,
// never read out of bounds; a refusal always says why and what to do
// instead, and a mended file leaves nothing of the plan behind but its
// bytes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/repair/file_repair.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const ListKind eKind = static_cast<ListKind>(data[0] % kListCount);
  const std::string strBytes(reinterpret_cast<const char*>(data + 1), size - 1);
  FileRepair repair;
  PlanFileRepair(eKind, strBytes, &repair);
  if (repair.bRefused) {
    if (repair.stRefusal.strDetail.empty() || repair.strInstead.empty() ||
        !repair.vecSteps.empty() || !repair.strBytes.empty())
      abort();
    return 0;
  }
  // Nothing done: the copy is the original, byte for byte.
  if (repair.vecSteps.empty() && repair.strBytes != strBytes) abort();
  return 0;
}
