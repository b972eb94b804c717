#include "tests/fault/alloc_faults.h"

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
  return std::malloc(nBytes != 0 ? nBytes : 1);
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

}  // namespace tavrink_fault

void* operator new(std::size_t nBytes) { return AllocateOrThrow(nBytes); }
void* operator new[](std::size_t nBytes) { return AllocateOrThrow(nBytes); }
void* operator new(std::size_t nBytes, const std::nothrow_t&) noexcept {
  return Allocate(nBytes);
}
void* operator new[](std::size_t nBytes, const std::nothrow_t&) noexcept {
  return Allocate(nBytes);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}

// An allocation that cannot be served comes back as null (or as
// std::bad_alloc), as from the system's allocator, instead of stopping the
// process: the module's handling of exactly that is what these tests drive
// (a directory, for one, may report a size no allocator can serve). Read by
// AddressSanitizer in sanitizer builds, unused elsewhere.
extern "C" const char* __asan_default_options() {
  return "allocator_may_return_null=1";
}

// TinyXML 2.6 loses the node it is parsing, with what hangs under it, when
// an allocation below it throws: the node is linked into the document only
// once its parse returns. The module catches the failure and frees the
// document, but cannot reach that node. These leaks, only ever after a
// failed allocation inside the parser, are the library's and are not
// reported; a document the module failed to free still is, as the module
// allocates it. Read by LeakSanitizer in sanitizer builds, unused elsewhere.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:TiXmlNode::Identify\n"
         "leak:TiXmlElement::ReadValue\n";
}
