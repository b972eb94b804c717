// The platform seam: everything the module needs from the operating system.
//
// One implementation per platform (platform/posix, platform/win32); the rest
// of the code calls only these functions and carries no #ifdef of its own.
// What only the host program needs (module loading, terminals, GBK for
// display) is platform/host_platform.h; the clock's test hooks are
// platform/test_hooks.h.
#ifndef TAVRINK_PLATFORM_PLATFORM_H_
#define TAVRINK_PLATFORM_PLATFORM_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>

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
// test date is set (platform/test_hooks.h).
void PlatformGetLocalTime(PlatformTime* pTime);

// Milliseconds of a clock that only moves forward (not the wall clock: it
// does not jump when the date is set), plus what tests have added. For
// intervals such as "try again at most every 10 seconds".
int64_t PlatformMonotonicMillis();

// ---- Files --------------------------------------------------------------

// True when something exists under pPath: a file of any access rights or a
// directory. Tests existence only, never read or write access.
bool PlatformPathExists(const char* pPath);

// Opens pPath for reading in binary mode (no line-end translation); null
// when it cannot be opened. Close with fclose.
FILE* PlatformOpenBinary(const char* pPath);

// One version of a file: its size and its last modification time, in the
// platform's own units (comparable only with another stamp of the same
// platform). Two reads of a file with equal stamps saw the same version as
// far as the file system tells; file times may be coarse (seconds on some
// file systems), so equal stamps do not prove equal bytes. Stamps are only
// compared with each other: a file's time is set by the machine that wrote
// it, whose clock may be anywhere against this one's.
struct PlatformFileStamp {
  int64_t nSize;
  int64_t nModified;
};

inline bool operator==(const PlatformFileStamp& a, const PlatformFileStamp& b) {
  return a.nSize == b.nSize && a.nModified == b.nModified;
}
inline bool operator!=(const PlatformFileStamp& a, const PlatformFileStamp& b) {
  return !(a == b);
}

// The stamp of the file at pPath, or of the open stream pFile; false (and
// *pStamp zeroed) when there is none to be had.
bool PlatformGetFileStamp(const char* pPath, PlatformFileStamp* pStamp);
bool PlatformGetStreamStamp(FILE* pFile, PlatformFileStamp* pStamp);

// Marks the point where the file at pPath has been read and its stamp is not
// yet taken again: a test's read hook runs here (platform/test_hooks.h), so
// that it can change the file while it is being read. Nothing otherwise.
void PlatformFileRead(const char* pPath);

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

// The system's ANSI code page, into which member names are converted (the
// back end expects 936, GBK): GetACP on Windows; 936 elsewhere, where the
// conversion is GBK's by construction.
unsigned PlatformAnsiCodePage();

// ---- Memory -------------------------------------------------------------

// Allocates nBytes for one large, long-lived block (a whole file held in
// memory); null when there is not enough memory, never an exception. Where
// an ordinary program may have such a block backed by large pages, asks for
// them: first touching the block then costs a fraction of the page faults.
// Release with PlatformFreeLarge and the same nBytes.
void* PlatformAllocLarge(size_t nBytes);
void PlatformFreeLarge(void* pBlock, size_t nBytes);

#endif  // TAVRINK_PLATFORM_PLATFORM_H_
