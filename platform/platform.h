// The platform seam: everything the module needs from the operating system.
//
// One implementation per platform (platform/posix, platform/win32); the rest
// of the code calls only these functions and carries no #ifdef of its own.
#ifndef TAVRINK_PLATFORM_PLATFORM_H_
#define TAVRINK_PLATFORM_PLATFORM_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// Same fields, widths and order as the Win32 SYSTEMTIME, so that the
// coordinator's m_stNow has that layout on every platform.
struct PlatformTime {
  uint16_t wYear;
  uint16_t wMonth;
  uint16_t wDayOfWeek;
  uint16_t wDay;
  uint16_t wHour;
  uint16_t wMinute;
  uint16_t wSecond;
  uint16_t wMilliseconds;
};

// ---- Clock --------------------------------------------------------------

// The local time: GetLocalTime on Windows, localtime_r elsewhere, unless a
// test date is set (below).
void PlatformGetLocalTime(PlatformTime* pTime);

// Test hook: while set, PlatformGetLocalTime reports this date (at noon)
// instead of the system clock. Passing a year of 0 returns to the clock.
// Lets tests move to the next day without sleeping.
void PlatformSetTestDate(int iYear, int iMonth, int iDay);

// ---- Files --------------------------------------------------------------

// True when something exists under pPath: a file of any access rights or a
// directory. Tests existence only, never read or write access.
bool PlatformPathExists(const char* pPath);

// Opens pPath for reading in binary mode (no line-end translation); null
// when it cannot be opened. Close with fclose.
FILE* PlatformOpenBinary(const char* pPath);

// True when pStream is an interactive terminal (isatty / _isatty). Lets the
// host program show a live status line only where a person watches.
bool PlatformIsTerminal(FILE* pStream);

// ---- Code pages ---------------------------------------------------------

// Converts the zero-terminated UTF-8 text pSrc to the host's ANSI code page
// (GBK on the target) as the Windows converters do without flags
// (MultiByteToWideChar CP_UTF8, then WideCharToMultiByte CP_ACP), giving the
// same bytes on every platform: each bad UTF-8 sequence becomes one '?' (how
// bad input splits into sequences: platform/utf8_decode.h), a character above
// U+FFFF two '?' (one per UTF-16 unit), and a character the code page lacks
// the code page's substitute for it or '?'. Goes through UTF-16 in a buffer of
// nWideCapacity wide characters: one unit per character, two above U+FFFF,
// and one for the terminator. Writes the result and its terminating zero into
// pDst only when both fit into nDstCapacity bytes and the UTF-16 text fits its
// buffer; otherwise pDst[0] becomes 0 (when nDstCapacity > 0). Returns the
// number of bytes written without the terminator, or -1 when the text did not
// fit or pSrc or pDst is null.
int PlatformUtf8ToAnsi(const char* pSrc, char* pDst, size_t nDstCapacity,
                       size_t nWideCapacity);

// Converts GBK bytes (the ANSI code page of the target) to UTF-8 for
// display. A byte or pair that is not valid GBK is kept visible as "\xHH"
// escapes, never dropped; *pInvalid (when given) is set true if any was
// found. Used by the host program and tests, not by the module.
std::string PlatformGbkToUtf8(const char* pSrc, size_t nSrcLen, bool* pInvalid);

// ---- Memory -------------------------------------------------------------

// Allocates nBytes for one large, long-lived block (a whole file held in
// memory); null when there is not enough memory, never an exception. Where
// an ordinary program may have such a block backed by large pages, asks for
// them: first touching the block then costs a fraction of the page faults.
// Release with PlatformFreeLarge and the same nBytes.
void* PlatformAllocLarge(size_t nBytes);
void PlatformFreeLarge(void* pBlock, size_t nBytes);

// ---- Threads ------------------------------------------------------------

// Runs pFn(pArg) on a thread of its own whose stack holds nStackBytes and
// waits for it to end; false when no such thread could be started. Used by
// tests and fuzz targets (a host thread's stack, a deliberately small one),
// not by the module, which starts no thread.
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

#endif  // TAVRINK_PLATFORM_PLATFORM_H_
