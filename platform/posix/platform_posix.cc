// POSIX side of the platform seam: localtime_r, stat, the GBK table.
#include <sys/stat.h>

#include <cstring>
#include <ctime>

#include "platform/platform.h"
#include "platform/platform_impl.h"
#include "platform/posix/gbk_encode.h"
#include "platform/utf8_decode.h"

void PlatformReadSystemClock(PlatformTime* pTime) {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  struct tm tmLocal;
  localtime_r(&ts.tv_sec, &tmLocal);
  pTime->wYear = static_cast<uint16_t>(tmLocal.tm_year + 1900);
  pTime->wMonth = static_cast<uint16_t>(tmLocal.tm_mon + 1);
  pTime->wDayOfWeek = static_cast<uint16_t>(tmLocal.tm_wday);
  pTime->wDay = static_cast<uint16_t>(tmLocal.tm_mday);
  pTime->wHour = static_cast<uint16_t>(tmLocal.tm_hour);
  pTime->wMinute = static_cast<uint16_t>(tmLocal.tm_min);
  pTime->wSecond = static_cast<uint16_t>(tmLocal.tm_sec);
  pTime->wMilliseconds = static_cast<uint16_t>(ts.tv_nsec / 1000000);
}

int64_t PlatformReadMonotonicClock() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

namespace {

bool StampOf(int iResult, const struct stat& st, PlatformFileStamp* pStamp) {
  if (iResult != 0 || !S_ISREG(st.st_mode)) {
    pStamp->nSize = pStamp->nModified = 0;
    return false;
  }
  pStamp->nSize = static_cast<int64_t>(st.st_size);
  pStamp->nModified =
      static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return true;
}

}  // namespace

bool PlatformGetFileStamp(const char* pPath, PlatformFileStamp* pStamp) {
  struct stat st;
  return StampOf(pPath != nullptr ? stat(pPath, &st) : -1, st, pStamp);
}

bool PlatformGetStreamStamp(FILE* pFile, PlatformFileStamp* pStamp) {
  struct stat st;
  return StampOf(pFile != nullptr ? fstat(fileno(pFile), &st) : -1, st, pStamp);
}

bool PlatformPathExists(const char* pPath) {
  struct stat st;
  return pPath != nullptr && stat(pPath, &st) == 0;
}

namespace {

int64_t g_nOpenCount = 0;

}  // namespace

FILE* PlatformOpenBinary(const char* pPath) {
  ++g_nOpenCount;
  return fopen(pPath, "rb");
}

int64_t PlatformOpenCount() { return g_nOpenCount; }

unsigned PlatformAnsiCodePage() { return 936; }

int PlatformUtf8ToAnsi(const char* pSrc, char* pDst, size_t nDstCapacity,
                       size_t nWideCapacity) {
  if (pDst == nullptr || nDstCapacity == 0) return -1;
  pDst[0] = 0;
  if (pSrc == nullptr) return -1;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(pSrc);
  const size_t n = strlen(pSrc);
  // The terminator travels with the text in both conversions: room is kept
  // for it in the UTF-16 buffer and in pDst.
  size_t nWide = 1;
  size_t nOut = 0;
  size_t i = 0;
  const uint16_t* pGbk = GbkCodeTable();
  if (n < nDstCapacity && n < nWideCapacity) {
    // Every character takes at least as many bytes of pSrc as it gives
    // bytes and UTF-16 units (a bad piece of k bytes gives one of each), so
    // such a text fits both buffers: no check per character. It gives the
    // general path's bytes (tests/unit/platform_test.cc compares the two).
    while (i < n) {
      uint32_t cp;
      i += DecodeUtf8Quick(p + i, n + 1 - i, &cp);
      const uint16_t code = cp <= 0xFFFF ? pGbk[cp] : 0;
      if (code >= 0x100) {
        pDst[nOut] = static_cast<char>(code >> 8);
        pDst[nOut + 1] = static_cast<char>(code & 0xFF);
        nOut += 2;
      } else if (code != 0) {
        pDst[nOut++] = static_cast<char>(code);
      } else {
        pDst[nOut++] = '?';
        if (cp > 0xFFFF) pDst[nOut++] = '?';
      }
    }
    pDst[nOut] = 0;
    return static_cast<int>(nOut);
  }
  // The general path, for a text that may not fit.
  while (i < n) {
    uint32_t cp = p[i];
    if (cp < 0x80)
      ++i;
    else  // the terminator counts as a byte left, as for the Windows converter
      i += DecodeUtf8(p + i, n + 1 - i, &cp);
    // A character above U+FFFF is two UTF-16 units, and the code page has a
    // '?' for each of them. Bad sequences (U+FFFD) and characters GBK lacks
    // become '?', the Windows converter's default character.
    const size_t nUnits = cp > 0xFFFF ? 2 : 1;
    const uint16_t code = cp <= 0xFFFF ? pGbk[cp] : 0;
    const size_t nGbk = code >= 0x100 ? 2 : nUnits;
    nWide += nUnits;
    if (nWide > nWideCapacity || nOut + nGbk + 1 > nDstCapacity) {
      memset(pDst, 0, nOut);  // nothing of a text that does not fit stays
      return -1;
    }
    if (code >= 0x100) {
      pDst[nOut] = static_cast<char>(code >> 8);
      pDst[nOut + 1] = static_cast<char>(code & 0xFF);
    } else if (code != 0) {
      pDst[nOut] = static_cast<char>(code);
    } else {
      memset(pDst + nOut, '?', nGbk);
    }
    nOut += nGbk;
  }
  pDst[nOut] = 0;
  return static_cast<int>(nOut);
}
