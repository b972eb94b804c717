/* A DLL that takes MinGW's threading runtime from its DLL,
 * libwinpthread-1.dll, instead of linking it in: the binary-table check is
 * run on it to show that it refuses the import. */
#include <pthread.h>

static pthread_mutex_t g_mutex = PTHREAD_MUTEX_INITIALIZER;
static int g_nCalls = 0;

__declspec(dllexport) int ThreadingRuntimeCall(void) {
  pthread_mutex_lock(&g_mutex);
  int nCalls = ++g_nCalls;
  pthread_mutex_unlock(&g_mutex);
  return nCalls;
}
