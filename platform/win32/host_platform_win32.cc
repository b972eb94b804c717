// Windows side of the host program's platform seam: _isatty, the system's
// code-page converters, LoadLibrary, GetModuleFileName, folders and file
// times.
#include <io.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/host_platform.h"
#include "platform/host_platform_impl.h"

namespace {

std::string g_strModuleError;

// GBK on the target: 936 is the code page the host and the back end use.
const UINT kGbkCodePage = 936;

void AppendUtf8(const wchar_t *pWide, int nWide, std::string *pOut) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, pWide, nWide, nullptr, 0,
                                    nullptr, nullptr);
  if (n <= 0) return;
  const size_t nOld = pOut->size();
  pOut->resize(nOld + static_cast<size_t>(n));
  WideCharToMultiByte(CP_UTF8, 0, pWide, nWide, &(*pOut)[nOld], n, nullptr,
                      nullptr);
}

void SetModuleError(const char *pWhat, const char *pName) {
  const DWORD dwError = GetLastError();
  char szReason[256] = {0};
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                 nullptr, dwError, 0, szReason, sizeof(szReason), nullptr);
  // FormatMessage ends its text with a line break.
  size_t n = strlen(szReason);
  while (n > 0 && (szReason[n - 1] == '\n' || szReason[n - 1] == '\r'))
    szReason[--n] = 0;
  g_strModuleError = std::string(pWhat) + " " + (pName ? pName : "(null)") +
                     ": error " + std::to_string(dwError);
  if (n > 0) g_strModuleError += std::string(" (") + szReason + ")";
}

}  // namespace

bool PlatformIsTerminal(FILE *pStream) {
  return pStream != nullptr && _isatty(_fileno(pStream)) != 0;
}

std::string PlatformCurrentFolder() {
  // The A form gives the folder in the ANSI code page, as the module's
  // narrow file functions take it.
  char szFolder[MAX_PATH * 2];
  const DWORD n = GetCurrentDirectoryA(sizeof(szFolder), szFolder);
  return n > 0 && n < sizeof(szFolder) ? std::string(szFolder, n)
                                       : std::string();
}

bool PlatformIsPathLeadByte(unsigned char c) { return IsDBCSLeadByte(c) != 0; }

PlatformUnreadable PlatformWhyUnreadable(const char *pPath) {
  // The widest sharing a reader can ask for: only a writer's share mode
  // that denies reading refuses it.
  const HANDLE hFile =
      CreateFileA(pPath, GENERIC_READ,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (hFile != INVALID_HANDLE_VALUE) {
    CloseHandle(hFile);
    return PLATFORM_UNREADABLE_NONE;
  }
  switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
      return PLATFORM_UNREADABLE_MISSING;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return PLATFORM_UNREADABLE_LOCKED;
    case ERROR_ACCESS_DENIED:
      return PLATFORM_UNREADABLE_DENIED;
    default:
      return PLATFORM_UNREADABLE_OTHER;
  }
}

PlatformFolderState PlatformFolderStateOf(const std::string &strPath) {
  const DWORD dwAttributes = GetFileAttributesA(strPath.c_str());
  if (dwAttributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD dwError = GetLastError();
    return dwError == ERROR_FILE_NOT_FOUND || dwError == ERROR_PATH_NOT_FOUND
               ? PLATFORM_FOLDER_MISSING
               : PLATFORM_FOLDER_NOT_FOLDER;
  }
  if ((dwAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
    return PLATFORM_FOLDER_NOT_FOLDER;
  WIN32_FIND_DATAA found;
  const HANDLE hFind = FindFirstFileA((strPath + "\\*").c_str(), &found);
  if (hFind == INVALID_HANDLE_VALUE) return PLATFORM_FOLDER_NOT_FOLDER;
  PlatformFolderState eState = PLATFORM_FOLDER_EMPTY;
  do {
    if (strcmp(found.cFileName, ".") == 0 || strcmp(found.cFileName, "..") == 0)
      continue;
    eState = PLATFORM_FOLDER_NOT_EMPTY;
    break;
  } while (FindNextFileA(hFind, &found));
  FindClose(hFind);
  return eState;
}

bool PlatformMakeFolder(const std::string &strPath) {
  return CreateDirectoryA(strPath.c_str(), nullptr) != 0;
}

bool PlatformCopyFileTimes(const std::string &strFrom,
                           const std::string &strTo) {
  const HANDLE hFrom =
      CreateFileA(strFrom.c_str(), FILE_READ_ATTRIBUTES,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (hFrom == INVALID_HANDLE_VALUE) return false;
  FILETIME ftCreated, ftAccessed, ftWritten;
  const bool bGot =
      GetFileTime(hFrom, &ftCreated, &ftAccessed, &ftWritten) != 0;
  CloseHandle(hFrom);
  if (!bGot) return false;
  const HANDLE hTo =
      CreateFileA(strTo.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (hTo == INVALID_HANDLE_VALUE) return false;
  const bool bSet = SetFileTime(hTo, nullptr, &ftAccessed, &ftWritten) != 0;
  CloseHandle(hTo);
  return bSet;
}

bool PlatformAppendGbkChar(const char *p, size_t n, std::string *pOut) {
  wchar_t w[2];
  const int nWide = MultiByteToWideChar(kGbkCodePage, MB_ERR_INVALID_CHARS, p,
                                        static_cast<int>(n), w, 2);
  if (nWide <= 0) return false;
  AppendUtf8(w, nWide, pOut);
  return true;
}

void *PlatformLoadModule(const char *pPath) {
  if (pPath == nullptr) {
    g_strModuleError = "no module path";
    return nullptr;
  }
  // LoadLibrary wants backslashes. A module given by a path has its own
  // folder searched first for its DLLs (korvex.dll, os_log.dll beside it),
  // as the host's folder is for the host.
  std::string strPath(pPath);
  for (char &c : strPath)
    if (c == '/') c = '\\';
  const bool bHasFolder = strPath.find('\\') != std::string::npos;
  HMODULE hModule = LoadLibraryExA(
      strPath.c_str(), nullptr, bHasFolder ? LOAD_WITH_ALTERED_SEARCH_PATH : 0);
  if (hModule == nullptr) SetModuleError("cannot load", pPath);
  return reinterpret_cast<void *>(hModule);
}

void *PlatformModuleSymbol(void *pModule, const char *pName) {
  FARPROC pfn = GetProcAddress(static_cast<HMODULE>(pModule), pName);
  if (pfn == nullptr) {
    SetModuleError("no symbol", pName);
    return nullptr;
  }
  return reinterpret_cast<void *>(pfn);
}

void PlatformUnloadModule(void *pModule) {
  if (pModule) FreeLibrary(static_cast<HMODULE>(pModule));
}

const char *PlatformModuleError() { return g_strModuleError.c_str(); }

std::string PlatformExecutablePath() {
  // A path that does not fit is cut and the whole buffer filled: read again
  // into a larger one, up to the longest path the system has.
  std::vector<char> buffer(MAX_PATH);
  while (buffer.size() <= 32768) {
    const DWORD n = GetModuleFileNameA(nullptr, buffer.data(),
                                       static_cast<DWORD>(buffer.size()));
    if (n == 0) return std::string();
    if (n < buffer.size()) return std::string(buffer.data(), n);
    buffer.resize(buffer.size() * 2);
  }
  return std::string();
}
