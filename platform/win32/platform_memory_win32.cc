// Windows side of the platform seam, large blocks: plain allocations (large
// pages need a privilege that the host's account does not have).
#include <new>

#include "platform/platform.h"

void* PlatformAllocLarge(size_t nBytes) {
  return ::operator new(nBytes, std::nothrow);
}

void PlatformFreeLarge(void* pBlock, size_t /*nBytes*/) {
  ::operator delete(pBlock);
}
