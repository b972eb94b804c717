// Runs a function on a thread of its own with a stack of the given size and
// waits for it: a parse that recursed would overflow a small stack at once,
// and one that must recurse gets a big one. POSIX threads (the fuzz targets
// build for Linux only).
#ifndef TAVRINK_FUZZ_STACK_THREAD_H_
#define TAVRINK_FUZZ_STACK_THREAD_H_

#include <pthread.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace tavrink_fuzz {

inline void RunOnStack(size_t nStackBytes, const std::function<void()>& job) {
  pthread_attr_t attr;
  pthread_t thread;
  if (pthread_attr_init(&attr) != 0 ||
      pthread_attr_setstacksize(&attr, nStackBytes) != 0 ||
      pthread_create(
          &thread, &attr,
          [](void* p) -> void* {
            (*static_cast<const std::function<void()>*>(p))();
            return nullptr;
          },
          const_cast<std::function<void()>*>(&job)) != 0) {
    fprintf(stderr, "no thread with a stack of %zu bytes\n", nStackBytes);
    abort();
  }
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
}

}  // namespace tavrink_fuzz

#endif  // TAVRINK_FUZZ_STACK_THREAD_H_
