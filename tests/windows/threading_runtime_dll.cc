// A DLL built as the module must not be: with the POSIX thread model
// compilers and a std::mutex, the way GoogleTest is, so that MinGW's
// threading runtime (winpthread) comes into it. The binary-table check is
// run on it to show that it catches what that runtime adds.
#include <mutex>

namespace {
std::mutex g_mutex;
int g_nCalls = 0;
}  // namespace

extern "C" __declspec(dllexport) int ThreadingRuntimeCall() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return ++g_nCalls;
}
