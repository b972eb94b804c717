#include "tests/fault/alloc_faults.h"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// The armed plan. The tests run on one thread; the module starts none.
struct Plan {
  bool bArmed = false;
  bool bPaused = false;
  size_t nSize = 0;
  int nSkip = 0;
  int nFail = 0;
  int nMatched = 0;
  int nFailed = 0;
  tavrink_fault::HeapUse live = {0, 0};
};

// Each block carries its size and whether it counts in the live heap ahead
// of what the caller gets; the header keeps the caller's alignment.
struct alignas(std::max_align_t) BlockHeader {
  size_t nBytes;
  bool bCounted;
};

Plan& ThePlan() {
  static Plan plan;  // constant-initialised: usable before main
  return plan;
}

// Whether this allocation of nBytes is to fail, counting it when it matches.
bool ShouldFail(size_t nBytes) {
  Plan& plan = ThePlan();
  if (!plan.bArmed || plan.bPaused) return false;
  if (plan.nSize != tavrink_fault::kAnySize && plan.nSize != nBytes)
    return false;
  const int nSeen = plan.nMatched++;
  if (nSeen < plan.nSkip) return false;
  if (plan.nFail >= 0 && nSeen >= plan.nSkip + plan.nFail) return false;
  ++plan.nFailed;
  return true;
}

void* Allocate(size_t nBytes) {
  if (ShouldFail(nBytes)) return nullptr;
  if (nBytes > static_cast<size_t>(-1) - sizeof(BlockHeader)) return nullptr;
  BlockHeader* pHeader =
      static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + nBytes));
  if (pHeader == nullptr) return nullptr;
  Plan& plan = ThePlan();
  pHeader->nBytes = nBytes;
  pHeader->bCounted = !plan.bPaused;
  if (pHeader->bCounted) {
    ++plan.live.nBlocks;
    plan.live.nBytes += static_cast<long>(nBytes);
  }
  return pHeader + 1;
}

void Free(void* p) {
  if (p == nullptr) return;
  BlockHeader* pHeader = static_cast<BlockHeader*>(p) - 1;
  if (pHeader->bCounted) {
    Plan& plan = ThePlan();
    --plan.live.nBlocks;
    plan.live.nBytes -= static_cast<long>(pHeader->nBytes);
  }
  std::free(pHeader);
}

void* AllocateOrThrow(size_t nBytes) {
  void* p = Allocate(nBytes);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

}  // namespace

namespace tavrink_fault {

AllocFault::AllocFault(size_t nSize, int nSkip, int nFail) {
  Plan& plan = ThePlan();
  plan.nSize = nSize;
  plan.nSkip = nSkip;
  plan.nFail = nFail;
  plan.nMatched = plan.nFailed = 0;
  plan.bArmed = true;
}

AllocFault::~AllocFault() { ThePlan().bArmed = false; }

int AllocFault::Matched() const { return ThePlan().nMatched; }
int AllocFault::Failed() const { return ThePlan().nFailed; }

AllocPause::AllocPause() : m_bWasPaused(ThePlan().bPaused) {
  ThePlan().bPaused = true;
}

AllocPause::~AllocPause() { ThePlan().bPaused = m_bWasPaused; }

HeapUse LiveHeap() { return ThePlan().live; }

}  // namespace tavrink_fault

void* operator new(std::size_t nBytes) { return AllocateOrThrow(nBytes); }
void* operator new[](std::size_t nBytes) { return AllocateOrThrow(nBytes); }
void* operator new(std::size_t nBytes, const std::nothrow_t&) noexcept {
  return Allocate(nBytes);
}
void* operator new[](std::size_t nBytes, const std::nothrow_t&) noexcept {
  return Allocate(nBytes);
}
void operator delete(void* p) noexcept { Free(p); }
void operator delete[](void* p) noexcept { Free(p); }
void operator delete(void* p, std::size_t) noexcept { Free(p); }
void operator delete[](void* p, std::size_t) noexcept { Free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Free(p); }

// An allocation that cannot be served comes back as null (or as
// std::bad_alloc), as from the system's allocator, instead of stopping the
// process: the module's handling of exactly that is what these tests drive
// (a directory, for one, may report a size no allocator can serve). Read by
// AddressSanitizer in sanitizer builds, unused elsewhere.
extern "C" const char* __asan_default_options() {
  return "allocator_may_return_null=1";
}
