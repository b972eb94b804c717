#include "roster_feed/roster_lines.h"

#include <cstring>
#include <new>
#include <utility>

#include "platform/platform.h"

namespace {

// The largest file held: offsets are 32 bits and the line count an int. A
// 32-bit process cannot hold that much anyway.
const size_t kMaxFile = 0x7FFFFFFF;
// First buffer when the stream cannot tell its size; doubled as needed.
const size_t kFirstBlock = 64 * 1024;
// The stretch at the start of the file whose lines size the index.
const size_t kSampleBytes = 256 * 1024;
// A fresh block for the file's bytes has a sixteenth to spare.
const size_t kGrowthRoom = 16;

const long long kSizeUnknown = -1;
const long long kSizeLostPosition = -2;

// The number of bytes from the stream's position to its end, or
// kSizeUnknown when the stream cannot tell (a pipe, a directory on some
// file systems), or kSizeLostPosition when the position could not be put
// back, after which the stream cannot be read soundly.
long long RemainingSize(FILE* pFile) {
  const long nStart = ftell(pFile);
  if (nStart < 0) {
    clearerr(pFile);
    return kSizeUnknown;
  }
  long nEnd = -1;
  if (fseek(pFile, 0, SEEK_END) == 0) nEnd = ftell(pFile);
  clearerr(pFile);
  if (fseek(pFile, nStart, SEEK_SET) != 0) return kSizeLostPosition;
  clearerr(pFile);
  return nEnd >= nStart ? nEnd - nStart : kSizeUnknown;
}

// The position of the first carriage return in p[from, n), or n.
size_t FindCr(const char* p, size_t from, size_t n) {
  const void* pCr = memchr(p + from, '\r', n - from);
  return pCr ? static_cast<const char*>(pCr) - p : n;
}

}  // namespace

CRosterLines::CRosterLines()
    : m_pData(nullptr),
      m_nData(0),
      m_nCapacity(0),
      m_pSpans(nullptr),
      m_nSpans(0),
      m_nSpanCapacity(0),
      m_bLastLineOpen(false),
      m_bWithheld(false) {}

CRosterLines::~CRosterLines() { Clear(); }

void CRosterLines::Clear() {
  PlatformFreeLarge(m_pData, m_nCapacity);
  m_pData = nullptr;
  m_nData = m_nCapacity = 0;
  PlatformFreeLarge(m_pSpans, m_nSpanCapacity * sizeof(Span));
  m_pSpans = nullptr;
  m_nSpans = m_nSpanCapacity = 0;
  m_bLastLineOpen = m_bWithheld = false;
}

void CRosterLines::Swap(CRosterLines& other) {
  std::swap(m_pData, other.m_pData);
  std::swap(m_nData, other.m_nData);
  std::swap(m_nCapacity, other.m_nCapacity);
  std::swap(m_pSpans, other.m_pSpans);
  std::swap(m_nSpans, other.m_nSpans);
  std::swap(m_nSpanCapacity, other.m_nSpanCapacity);
  std::swap(m_bLastLineOpen, other.m_bLastLineOpen);
  std::swap(m_bWithheld, other.m_bWithheld);
}

bool CRosterLines::Extends(const CRosterLines& other) const {
  return m_nData > other.m_nData &&
         (other.m_nData == 0 ||
          memcmp(m_pData, other.m_pData, other.m_nData) == 0);
}

bool CRosterLines::SameBytes(const CRosterLines& other) const {
  return m_nData == other.m_nData &&
         (m_nData == 0 || memcmp(m_pData, other.m_pData, m_nData) == 0);
}

bool CRosterLines::WithholdOpenLine() {
  m_bWithheld = m_bLastLineOpen && m_nSpans > 0;
  return m_bWithheld;
}

int CRosterLines::ReadFrom(FILE* pFile) {
  const long long nSize = RemainingSize(pFile);
  if (nSize == kSizeLostPosition) {
    Clear();
    return ROSTER_READ_ERROR;
  }
  return ReadFrom(pFile, nSize);
}

int CRosterLines::ReadFrom(FILE* pFile, long long nSizeHint) {
  m_nData = 0;
  m_nSpans = 0;
  m_bLastLineOpen = m_bWithheld = false;
  int iRet = ReadAll(pFile, nSizeHint);
  if (iRet == ROSTER_READ_OK && !Split()) iRet = ROSTER_NO_MEMORY;
  if (iRet == ROSTER_NO_MEMORY) {
    // What memory there is goes back: the host needs it more.
    Clear();
  } else if (iRet != ROSTER_READ_OK) {
    m_nData = 0;
    m_nSpans = 0;
    m_bLastLineOpen = false;
  }
  return iRet;
}

bool CRosterLines::Reuse(size_t nCapacity, size_t nNeed) {
  return nCapacity >= nNeed && nCapacity / 2 <= nNeed + kFirstBlock;
}

int CRosterLines::ReadAll(FILE* pFile, long long nSizeHint) {
  // With the size known, one block of at least that size plus the byte
  // that lets fread see the end: no growing, no copy.
  size_t nWant = kFirstBlock;
  const bool bKnown =
      nSizeHint >= 0 && static_cast<unsigned long long>(nSizeHint) <= kMaxFile;
  if (bKnown) nWant = static_cast<size_t>(nSizeHint) + 1;
  if (m_pData != nullptr && !Reuse(m_nCapacity, nWant)) {
    PlatformFreeLarge(m_pData, m_nCapacity);
    m_pData = nullptr;
    m_nCapacity = 0;
  }
  if (m_pData != nullptr) nWant = m_nCapacity;
  // A fresh block has room for a file that grows a little from one day to
  // the next, so that the next load can reuse it. Pages never touched cost
  // no memory.
  const size_t nRoomy = bKnown ? nWant + nWant / kGrowthRoom : nWant;
  if (m_pData == nullptr && nRoomy <= kMaxFile + 1 && nRoomy > nWant) {
    m_pData = static_cast<char*>(PlatformAllocLarge(nRoomy));
    if (m_pData != nullptr) nWant = nRoomy;
  }
  if (m_pData == nullptr)
    m_pData = static_cast<char*>(PlatformAllocLarge(nWant));
  if (m_pData == nullptr && nWant > kFirstBlock) {
    // A size the stream made up (some file systems give directories one)
    // must not decide the outcome: go on with growing blocks.
    nWant = kFirstBlock;
    m_pData = static_cast<char*>(PlatformAllocLarge(nWant));
  }
  if (m_pData == nullptr) return ROSTER_NO_MEMORY;
  m_nCapacity = nWant;

  for (;;) {
    if (m_nData == m_nCapacity) {
      if (m_nCapacity > kMaxFile) return ROSTER_NO_MEMORY;
      size_t nNew = m_nCapacity * 2;
      if (nNew > kMaxFile + 1) nNew = kMaxFile + 1;
      char* pNew = static_cast<char*>(PlatformAllocLarge(nNew));
      if (pNew == nullptr) return ROSTER_NO_MEMORY;
      memcpy(pNew, m_pData, m_nData);
      PlatformFreeLarge(m_pData, m_nCapacity);
      m_pData = pNew;
      m_nCapacity = nNew;
    }
    const size_t nAsk = m_nCapacity - m_nData;
    const size_t nGot = fread(m_pData + m_nData, 1, nAsk, pFile);
    m_nData += nGot;
    if (nGot == nAsk) continue;
    if (ferror(pFile)) return ROSTER_READ_ERROR;
    if (feof(pFile)) break;
  }
  return m_nData > kMaxFile ? ROSTER_NO_MEMORY : ROSTER_READ_OK;
}

bool CRosterLines::GrowSpans() {
  size_t nNew = m_nSpanCapacity < 1024 ? 1024 : m_nSpanCapacity * 2;
  Span* pNew = static_cast<Span*>(PlatformAllocLarge(nNew * sizeof(Span)));
  if (pNew == nullptr) return false;
  if (m_nSpans > 0) memcpy(pNew, m_pSpans, m_nSpans * sizeof(Span));
  PlatformFreeLarge(m_pSpans, m_nSpanCapacity * sizeof(Span));
  m_pSpans = pNew;
  m_nSpanCapacity = nNew;
  return true;
}

bool CRosterLines::Split() {
  const char* const p = m_pData;
  const size_t n = m_nData;
  // Size the index from the lines of the first stretch, with an eighth to
  // spare; a file whose lines get shorter later makes it grow.
  const size_t nSample = n < kSampleBytes ? n : kSampleBytes;
  size_t nSampleLines = 1;
  for (const char* q = p;
       (q = static_cast<const char*>(memchr(q, '\n', p + nSample - q))) !=
       nullptr;
       ++q)
    ++nSampleLines;
  const double dEstimate =
      static_cast<double>(n) * nSampleLines / (nSample ? nSample : 1) * 1.125;
  // At most one span for 16 bytes at first (half the file's size in index),
  // so that short lines at the start cannot reserve more than that.
  const size_t nCap = n / 16 + 16;
  const size_t nSpans =
      dEstimate < nCap ? static_cast<size_t>(dEstimate) + 16 : nCap;
  if (m_pSpans != nullptr && !Reuse(m_nSpanCapacity, nSpans)) {
    PlatformFreeLarge(m_pSpans, m_nSpanCapacity * sizeof(Span));
    m_pSpans = nullptr;
    m_nSpanCapacity = 0;
  }
  if (m_pSpans == nullptr) {
    m_pSpans = static_cast<Span*>(PlatformAllocLarge(nSpans * sizeof(Span)));
    if (m_pSpans == nullptr) return false;
    m_nSpanCapacity = nSpans;
  }

  size_t nIn = 0;  // start of the next line
  // The first carriage return at or after nIn, looked up once for a long
  // stretch: files with LF ends have none, and need no search per line.
  size_t nCr = FindCr(p, 0, n);
  while (nIn < n) {
    const char* pLf = static_cast<const char*>(memchr(p + nIn, '\n', n - nIn));
    const size_t nLineEnd = pLf ? pLf - p : n;
    // Cut at the last carriage return before the line feed, if any.
    size_t nKeepEnd = nLineEnd;
    while (nCr < nLineEnd) {
      nKeepEnd = nCr;
      nCr = FindCr(p, nCr + 1, n);
    }
    if (nKeepEnd > nIn) {
      if (m_nSpans == m_nSpanCapacity && !GrowSpans()) return false;
      m_pSpans[m_nSpans].nStart = static_cast<uint32_t>(nIn);
      m_pSpans[m_nSpans].nLength = static_cast<uint32_t>(nKeepEnd - nIn);
      ++m_nSpans;
      m_bLastLineOpen = pLf == nullptr;
    }
    // nCr stays at or after the next line: a line feed is no CR.
    nIn = nLineEnd + 1;
  }
  return true;
}
