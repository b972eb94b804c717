// Allocation failures on demand. This executable replaces the global
// operator new and delete (plain and array forms, throwing and nothrow) with
// versions that forward to malloc and free, so that sanitizers still see
// every block, and that fail while a plan is armed: the throwing forms throw
// std::bad_alloc, the nothrow forms return null. Aligned forms stay with the
// runtime: the module asks for them only for blocks of 2 MB and more, which
// these tests do not fail.
#ifndef TAVRINK_TESTS_FAULT_ALLOC_FAULTS_H_
#define TAVRINK_TESTS_FAULT_ALLOC_FAULTS_H_

#include <cstddef>

namespace tavrink_fault {

// Any size: a plan whose size is kAnySize matches every allocation.
const size_t kAnySize = 0;

// While alive, allocations of nSize bytes (or of any size) are counted; the
// first nSkip of them succeed, the nFail after them fail (nFail < 0: all of
// them), and later ones succeed again. One plan at a time; it ends with the
// object. Arm it around the call under test only: the test's own checks
// allocate too.
class AllocFault {
 public:
  AllocFault(size_t nSize, int nSkip, int nFail);
  ~AllocFault();
  // Allocations that matched the plan so far, failed or not.
  int Matched() const;
  // Allocations the plan made fail so far.
  int Failed() const;

 private:
  AllocFault(const AllocFault&) = delete;
  AllocFault& operator=(const AllocFault&) = delete;
};

// While alive, no allocation matches the armed plan, and none is counted
// in the heap below: for code that stands for the host (its callbacks and
// configuration), whose allocations are not the module's to survive.
class AllocPause {
 public:
  AllocPause();
  ~AllocPause();

 private:
  AllocPause(const AllocPause&) = delete;
  AllocPause& operator=(const AllocPause&) = delete;
  bool m_bWasPaused;
};

// The heap that operator new holds for the code under test: the blocks
// allocated outside an AllocPause and not yet freed, and their bytes.
struct HeapUse {
  long nBlocks;
  long nBytes;
  bool operator==(const HeapUse& o) const {
    return nBlocks == o.nBlocks && nBytes == o.nBytes;
  }
};
HeapUse LiveHeap();

}  // namespace tavrink_fault

#endif  // TAVRINK_TESTS_FAULT_ALLOC_FAULTS_H_
