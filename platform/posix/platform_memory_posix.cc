// POSIX side of the platform seam, large blocks: aligned to the large page
// size and marked for transparent huge pages where the system has them
// (Linux); elsewhere a plain allocation.
#include <sys/mman.h>

#include <new>

#include "platform/platform.h"

namespace {

// Blocks from this size on are aligned to it, so that whole large pages
// fit into them.
const size_t kLargePage = 2 * 1024 * 1024;

bool IsLarge(size_t nBytes) { return nBytes >= kLargePage; }

}  // namespace

void* PlatformAllocLarge(size_t nBytes) {
  if (!IsLarge(nBytes)) return ::operator new(nBytes, std::nothrow);
  void* pBlock =
      ::operator new(nBytes, std::align_val_t(kLargePage), std::nothrow);
#if defined(MADV_HUGEPAGE)
  // Advice only: where it is refused, the block has ordinary pages.
  if (pBlock != nullptr) madvise(pBlock, nBytes, MADV_HUGEPAGE);
#endif
  return pBlock;
}

void PlatformFreeLarge(void* pBlock, size_t nBytes) {
  if (pBlock == nullptr) return;
  if (!IsLarge(nBytes))
    ::operator delete(pBlock);
  else
    ::operator delete(pBlock, std::align_val_t(kLargePage));
}
