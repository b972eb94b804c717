// A thread with a stack of a given size: POSIX threads. A file of its own,
// so that only programs that start such a thread link it.
#include <pthread.h>

#include "platform/host_platform.h"

namespace {

struct Job {
  void (*pFn)(void*);
  void* pArg;
};

void* RunJob(void* p) {
  const Job* pJob = static_cast<const Job*>(p);
  pJob->pFn(pJob->pArg);
  return nullptr;
}

}  // namespace

bool PlatformRunWithStack(size_t nStackBytes, void (*pFn)(void*), void* pArg) {
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return false;
  Job job = {pFn, pArg};
  pthread_t thread;
  const bool bStarted = pthread_attr_setstacksize(&attr, nStackBytes) == 0 &&
                        pthread_create(&thread, &attr, RunJob, &job) == 0;
  pthread_attr_destroy(&attr);
  if (bStarted) pthread_join(thread, nullptr);
  return bStarted;
}
