// POSIX side of the host program's platform seam: isatty, iconv, dlopen,
// /proc/self/exe, folders and file times.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/host_platform.h"
#include "platform/host_platform_impl.h"

namespace {

// Written only when a load or a symbol look-up fails and not cleared by a later success, so it
// means something only right after one of those returned null.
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

// Finds the reason by trying to open the file: NONE means that it opens now. A folder opens
// read-only too and so also gives NONE.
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

PlatformFolderState PlatformFolderStateOf(const std::string& strPath) {
  struct stat st;
  // Only ENOENT counts as missing. A path that runs through a plain file (ENOTDIR) is not a folder
  // here, though PlatformWhyUnreadable calls it missing.
  if (stat(strPath.c_str(), &st) != 0)
    return errno == ENOENT ? PLATFORM_FOLDER_MISSING
                           : PLATFORM_FOLDER_NOT_FOLDER;
  if (!S_ISDIR(st.st_mode)) return PLATFORM_FOLDER_NOT_FOLDER;
  DIR* pDir = opendir(strPath.c_str());
  if (pDir == nullptr) return PLATFORM_FOLDER_NOT_FOLDER;
  PlatformFolderState eState = PLATFORM_FOLDER_EMPTY;
  while (const dirent* pEntry = readdir(pDir)) {
    // readdir lists these two even in an empty folder; the first other entry settles the answer.
    if (strcmp(pEntry->d_name, ".") == 0 || strcmp(pEntry->d_name, "..") == 0)
      continue;
    eState = PLATFORM_FOLDER_NOT_EMPTY;
    break;
  }
  closedir(pDir);
  return eState;
}

bool PlatformMakeFolder(const std::string& strPath) {
  // The umask narrows the mode. Fails when the path already exists or its parent does not.
  return mkdir(strPath.c_str(), 0777) == 0;
}

bool PlatformCopyFileTimes(const std::string& strFrom,
                           const std::string& strTo) {
  struct stat st;
  if (stat(strFrom.c_str(), &st) != 0) return false;
  // utimensat takes the access time first, then the modification time.
  const timespec times[2] = {st.st_atim, st.st_mtim};
  return utimensat(AT_FDCWD, strTo.c_str(), times, 0) == 0;
}

bool PlatformAppendGbkChar(const char* p, size_t n, std::string* pOut) {
  // A failed open is kept as well: every later call then returns false.
  static iconv_t cd = OpenConverter("UTF-8", "GBK");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  char out[8];
  char* pIn = const_cast<char*>(p);
  size_t nIn = n;
  char* pO = out;
  size_t nOut = sizeof(out);
  // Back to the initial state, so that a character that failed before cannot affect this one.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  // A lone lead byte (n = 1) is incomplete input, for which iconv returns -1; *pOut is touched
  // only after success.
  if (iconv(cd, &pIn, &nIn, &pO, &nOut) == static_cast<size_t>(-1) || nIn != 0)
    return false;
  pOut->append(out, sizeof(out) - nOut);
  return true;
}

void* PlatformLoadModule(const char* pPath) {
  // RTLD_NOW makes a module with unresolved symbols fail here and not at a later call.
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

// The pointer holds only until the next failure rewrites the string.
const char* PlatformModuleError() { return g_strModuleError.c_str(); }

std::string PlatformExecutablePath() {
  // readlink does not say whether it cut the path: a result that fills the
  // buffer is read again into a larger one.
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return std::string();
    // For a path of 300 bytes the first read returns 256, not below 256; the second, into 512,
    // returns 300. readlink writes no terminator, hence the explicit length.
    if (static_cast<size_t>(n) < buffer.size())
      return std::string(buffer.data(), static_cast<size_t>(n));
    buffer.resize(buffer.size() * 2);
  }
}
