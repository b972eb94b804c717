// A thread with a stack of a given size: CreateThread with the size as the
// stack's reservation. A file of its own, so that only programs that start
// such a thread link it (the module does not).
#include <windows.h>

#include "platform/host_platform.h"

namespace {

struct Job {
  void (*pFn)(void*);
  void* pArg;
};

DWORD WINAPI RunJob(LPVOID p) {
  const Job* pJob = static_cast<const Job*>(p);
  pJob->pFn(pJob->pArg);
  return 0;
}

}  // namespace

bool PlatformRunWithStack(size_t nStackBytes, void (*pFn)(void*), void* pArg) {
  Job job = {pFn, pArg};
  HANDLE hThread = CreateThread(nullptr, nStackBytes, RunJob, &job,
                                STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (hThread == nullptr) return false;
  WaitForSingleObject(hThread, INFINITE);
  CloseHandle(hThread);
  return true;
}
