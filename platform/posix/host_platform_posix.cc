// POSIX side of the host program's platform seam: isatty, iconv, dlopen,
// /proc/self/exe.
#include <dlfcn.h>
#include <fcntl.h>
#include <iconv.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/host_platform.h"
#include "platform/host_platform_impl.h"

namespace {

std::string g_strModuleError;

// The GBK to UTF-8 converter, opened on first use and kept for the life of
// the process (the host program runs on one thread at a time).
iconv_t OpenConverter(const char* pTo, const char* pFrom) {
  return iconv_open(pTo, pFrom);
}

}  // namespace

bool PlatformIsTerminal(FILE* pStream) {
  return pStream != nullptr && isatty(fileno(pStream)) == 1;
}

std::string PlatformCurrentFolder() {
  char szFolder[4096];
  return getcwd(szFolder, sizeof(szFolder)) != nullptr ? std::string(szFolder)
                                                       : std::string();
}

bool PlatformIsPathLeadByte(unsigned char) { return false; }

PlatformUnreadable PlatformWhyUnreadable(const char* pPath) {
  const int iFile = open(pPath, O_RDONLY);
  if (iFile >= 0) {
    close(iFile);
    return PLATFORM_UNREADABLE_NONE;
  }
  switch (errno) {
    case ENOENT:
    case ENOTDIR:
      return PLATFORM_UNREADABLE_MISSING;
    case EACCES:
    case EPERM:
      return PLATFORM_UNREADABLE_DENIED;
    default:
      return PLATFORM_UNREADABLE_OTHER;
  }
}

bool PlatformAppendGbkChar(const char* p, size_t n, std::string* pOut) {
  static iconv_t cd = OpenConverter("UTF-8", "GBK");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  char out[8];
  char* pIn = const_cast<char*>(p);
  size_t nIn = n;
  char* pO = out;
  size_t nOut = sizeof(out);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &pIn, &nIn, &pO, &nOut) == static_cast<size_t>(-1) || nIn != 0)
    return false;
  pOut->append(out, sizeof(out) - nOut);
  return true;
}

void* PlatformLoadModule(const char* pPath) {
  void* pModule = dlopen(pPath, RTLD_NOW | RTLD_LOCAL);
  if (!pModule) g_strModuleError = dlerror();
  return pModule;
}

void* PlatformModuleSymbol(void* pModule, const char* pName) {
  dlerror();
  void* pSymbol = dlsym(pModule, pName);
  if (!pSymbol) g_strModuleError = std::string("no symbol ") + pName;
  return pSymbol;
}

void PlatformUnloadModule(void* pModule) {
  if (pModule) dlclose(pModule);
}

const char* PlatformModuleError() { return g_strModuleError.c_str(); }

std::string PlatformExecutablePath() {
  // readlink does not say whether it cut the path: a result that fills the
  // buffer is read again into a larger one.
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return std::string();
    if (static_cast<size_t>(n) < buffer.size())
      return std::string(buffer.data(), static_cast<size_t>(n));
    buffer.resize(buffer.size() * 2);
  }
}
