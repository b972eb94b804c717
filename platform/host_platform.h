// The host program's side of the platform seam: what a program that loads
// the module and shows its output needs from the operating system, beyond
// platform/platform.h. Never linked into the module.
//
// One implementation per platform (platform/posix, platform/win32), as for
// the module's seam.
#ifndef TAVRINK_PLATFORM_HOST_PLATFORM_H_
#define TAVRINK_PLATFORM_HOST_PLATFORM_H_

#include <cstddef>
#include <cstdio>
#include <string>

// ---- Terminals ----------------------------------------------------------

// True when pStream is an interactive terminal (isatty / _isatty). Lets the
// host program show a live status line only where a person watches.
bool PlatformIsTerminal(FILE* pStream);

// ---- Files --------------------------------------------------------------

// The current folder as the platform's narrow file functions take paths
// (the ANSI code page on Windows, bytes on POSIX); empty when unknown.
std::string PlatformCurrentFolder();

// True when the byte c opens a two-byte character of the code page that
// the platform's narrow paths are in (IsDBCSLeadByte of the ANSI code page
// on Windows). Its second byte may then be 0x5C, the backslash: GBK's 運,
// 誠 and 錦 end in one. False on POSIX, whose paths are bytes in UTF-8
// (or another code where no byte of a longer character is below 0x80).
bool PlatformIsPathLeadByte(unsigned char c);

// Why a file cannot be opened for reading, as the system tells it.
enum PlatformUnreadable {
  PLATFORM_UNREADABLE_NONE,     // it can be opened after all
  PLATFORM_UNREADABLE_MISSING,  // no such file (or folder on its path)
  // Open in another program that denies others its reading (a share mode
  // on Windows; POSIX has no such lock, so never there).
  PLATFORM_UNREADABLE_LOCKED,
  PLATFORM_UNREADABLE_DENIED,  // no permission to read it
  PLATFORM_UNREADABLE_OTHER
};

// Tries to open pPath for reading, as the module's narrow file functions
// would, and says what kept it from opening: a file locked by another
// program is not a missing one, though the module logs both alike.
PlatformUnreadable PlatformWhyUnreadable(const char* pPath);

// What stands under a path that is to become a folder of new files.
enum PlatformFolderState {
  PLATFORM_FOLDER_MISSING,    // nothing: it can be made
  PLATFORM_FOLDER_EMPTY,      // a folder with no entry
  PLATFORM_FOLDER_NOT_EMPTY,  // a folder with entries
  PLATFORM_FOLDER_NOT_FOLDER  // a file, or what cannot be looked into
};
PlatformFolderState PlatformFolderStateOf(const std::string& strPath);

// Makes the folder strPath (its parent must exist); false when it could not.
bool PlatformMakeFolder(const std::string& strPath);

// Gives the file strTo the access and modification times of strFrom, to
// the finest unit the file system keeps; false when either cannot be had.
bool PlatformCopyFileTimes(const std::string& strFrom,
                           const std::string& strTo);

// ---- Code pages ---------------------------------------------------------

// Converts GBK bytes (the ANSI code page of the target) to UTF-8 for
// display. A byte or pair that is not valid GBK is kept visible as "\xHH"
// escapes, never dropped; *pInvalid (when given) is set true if any was
// found.
std::string PlatformGbkToUtf8(const char* pSrc, size_t nSrcLen, bool* pInvalid);
// True when PlatformGbkToUtf8 would find nothing invalid in the bytes, told
// without making the text.
bool PlatformIsGbk(const char* pSrc, size_t nSrcLen);

// ---- Threads ------------------------------------------------------------

// Runs pFn(pArg) on a thread of its own whose stack holds nStackBytes and
// waits for it to end; false when no such thread could be started. For tests
// and fuzz targets (a host thread's stack, a deliberately small one); the
// module starts no thread.
bool PlatformRunWithStack(size_t nStackBytes, void (*pFn)(void*), void* pArg);

// ---- Modules ------------------------------------------------------------

// Loads a shared module by path (dlopen / LoadLibrary); null on failure.
void* PlatformLoadModule(const char* pPath);
// The address of an exported symbol; null when absent.
void* PlatformModuleSymbol(void* pModule, const char* pName);
// Unloads a module loaded with PlatformLoadModule.
void PlatformUnloadModule(void* pModule);
// The reason of the last failed load or lookup, for messages.
const char* PlatformModuleError();

// ---- The program itself -------------------------------------------------

// The absolute path of the running program's own file (/proc/self/exe,
// GetModuleFileName), in the system's code page; empty when the system does
// not tell. Unlike argv[0], it holds the program's folder however the program
// was started (from PATH, by a relative name, through a link), so that what
// ships beside the program is found from anywhere.
std::string PlatformExecutablePath();

#endif  // TAVRINK_PLATFORM_HOST_PLATFORM_H_
