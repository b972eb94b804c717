// Runs a function on a thread of its own with a stack of the given size and
// waits for it: a parse that recursed would overflow a small stack at once,
// and one that must recurse gets a big one.
#ifndef TAVRINK_FUZZ_STACK_THREAD_H_
#define TAVRINK_FUZZ_STACK_THREAD_H_

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "platform/host_platform.h"

namespace tavrink_fuzz {

inline void RunOnStack(size_t nStackBytes, const std::function<void()>& job) {
  if (!PlatformRunWithStack(
          nStackBytes,
          [](void* p) { (*static_cast<const std::function<void()>*>(p))(); },
          const_cast<std::function<void()>*>(&job))) {
    fprintf(stderr, "no thread with a stack of %zu bytes\n", nStackBytes);
    abort();
  }
}

}  // namespace tavrink_fuzz

#endif  // TAVRINK_FUZZ_STACK_THREAD_H_
