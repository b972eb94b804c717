// Windows side of the platform seam: GetLocalTime, GetFileAttributesA, the
// system's code-page converters.
#include <io.h>
#include <windows.h>

#include <climits>
#include <cstring>
#include <vector>

#include "platform/platform.h"
#include "platform/platform_impl.h"

namespace {

// The converters take int sizes; a larger capacity is never needed, and
// clamping keeps a huge size_t from turning negative.
int ClampToInt(size_t n) {
  return n > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(n);
}

}  // namespace

void PlatformReadSystemClock(PlatformTime *pTime) {
  SYSTEMTIME st;
  GetLocalTime(&st);
  pTime->wYear = st.wYear;
  pTime->wMonth = st.wMonth;
  pTime->wDayOfWeek = st.wDayOfWeek;
  pTime->wDay = st.wDay;
  pTime->wHour = st.wHour;
  pTime->wMinute = st.wMinute;
  pTime->wSecond = st.wSecond;
  pTime->wMilliseconds = st.wMilliseconds;
}

int64_t PlatformReadMonotonicClock() {
  // GetTickCount wraps every 49.7 days (its 64-bit form does not exist on
  // the oldest Windows the module runs on); the module is called far more
  // often than that, so counting the wraps keeps the clock going forward.
  static DWORD dwLast = 0;
  static int64_t nWraps = 0;
  const DWORD dwNow = GetTickCount();
  if (dwNow < dwLast) ++nWraps;
  dwLast = dwNow;
  return (nWraps << 32) + static_cast<int64_t>(dwNow);
}

namespace {

int64_t Join(DWORD dwHigh, DWORD dwLow) {
  return static_cast<int64_t>((static_cast<uint64_t>(dwHigh) << 32) | dwLow);
}

}  // namespace

bool PlatformGetFileStamp(const char *pPath, PlatformFileStamp *pStamp) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  pStamp->nSize = pStamp->nModified = 0;
  if (pPath == nullptr ||
      !GetFileAttributesExA(pPath, GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return false;
  pStamp->nSize = Join(data.nFileSizeHigh, data.nFileSizeLow);
  pStamp->nModified = Join(data.ftLastWriteTime.dwHighDateTime,
                           data.ftLastWriteTime.dwLowDateTime);
  return true;
}

bool PlatformGetStreamStamp(FILE *pFile, PlatformFileStamp *pStamp) {
  BY_HANDLE_FILE_INFORMATION info;
  pStamp->nSize = pStamp->nModified = 0;
  if (pFile == nullptr) return false;
  const HANDLE hFile = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(pFile)));
  if (hFile == INVALID_HANDLE_VALUE ||
      !GetFileInformationByHandle(hFile, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return false;
  pStamp->nSize = Join(info.nFileSizeHigh, info.nFileSizeLow);
  pStamp->nModified = Join(info.ftLastWriteTime.dwHighDateTime,
                           info.ftLastWriteTime.dwLowDateTime);
  return true;
}

bool PlatformPathExists(const char *pPath) {
  // Attributes only: a directory or a read-only file exists as well.
  return pPath != nullptr &&
         GetFileAttributesA(pPath) != INVALID_FILE_ATTRIBUTES;
}

namespace {

int64_t g_nOpenCount = 0;

}  // namespace

FILE *PlatformOpenBinary(const char *pPath) {
  ++g_nOpenCount;
  return pPath != nullptr ? fopen(pPath, "rb") : nullptr;
}

int64_t PlatformOpenCount() { return g_nOpenCount; }

unsigned PlatformAnsiCodePage() { return GetACP(); }

int PlatformUtf8ToAnsi(const char *pSrc, char *pDst, size_t nDstCapacity,
                       size_t nWideCapacity) {
  if (pDst == nullptr || nDstCapacity == 0) return -1;
  pDst[0] = 0;
  if (pSrc == nullptr) return -1;
  // Both sizes the converters report include the terminator (length -1), so
  // each is checked against the whole capacity before anything is written.
  // One exception: a sequence too short for its lead byte at the end of the
  // text takes the terminator into its replacement character, and the
  // converter then neither counts nor writes one. The wide text gets a
  // terminator of its own in the unit behind the converted ones, and that
  // unit counts against the capacity as the terminator does elsewhere.
  const int nConverted = MultiByteToWideChar(CP_UTF8, 0, pSrc, -1, nullptr, 0);
  if (nConverted <= 0 || static_cast<size_t>(nConverted) > nWideCapacity)
    return -1;
  // The feed's texts fit the stack buffer; a caller with a larger wide
  // capacity gets a buffer of the size the text needs.
  wchar_t szSmall[512];
  std::vector<wchar_t> vecLarge;
  wchar_t *pWide = szSmall;
  if (static_cast<size_t>(nConverted) + 1 > sizeof(szSmall) / sizeof(wchar_t)) {
    vecLarge.resize(static_cast<size_t>(nConverted) + 1);
    pWide = vecLarge.data();
  }
  if (MultiByteToWideChar(CP_UTF8, 0, pSrc, -1, pWide, nConverted) !=
      nConverted)
    return -1;
  const bool bOwnTerminator = pWide[nConverted - 1] != 0;
  pWide[nConverted] = 0;
  if (bOwnTerminator && static_cast<size_t>(nConverted) + 1 > nWideCapacity)
    return -1;
  // No default character given: the code page's own ('?') stands in for
  // every character it lacks.
  const int nAnsi =
      WideCharToMultiByte(CP_ACP, 0, pWide, -1, nullptr, 0, nullptr, nullptr);
  if (nAnsi <= 0 || static_cast<size_t>(nAnsi) > nDstCapacity) return -1;
  if (WideCharToMultiByte(CP_ACP, 0, pWide, -1, pDst, ClampToInt(nDstCapacity),
                          nullptr, nullptr) != nAnsi) {
    pDst[0] = 0;
    return -1;
  }
  return nAnsi - 1;
}
