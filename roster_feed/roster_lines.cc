#include "roster_feed/roster_lines.h"

#include <cstring>
#include <new>
#include <utility>

namespace {

// The largest file held: line ends are 32-bit offsets and the line count an
// int. A 32-bit process cannot hold that much anyway.
const size_t kMaxFile = 0x7FFFFFFF;
// First buffer when the stream cannot tell its size; doubled as needed.
const size_t kFirstBlock = 64 * 1024;

const long long kSizeUnknown = -1;
const long long kSizeLostPosition = -2;

// The number of bytes from the stream's position to its end, or
// kSizeUnknown when the stream cannot tell (a pipe, a directory on some
// file systems), or kSizeLostPosition when the position could not be put
// back, after which the stream cannot be read soundly. Only a hint: the
// file may grow or shrink before it is read.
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

CRosterLines::CRosterLines() : m_nData(0), m_nCapacity(0) {}

const char* CRosterLines::Data(int i) const {
  return m_pData.get() + (i == 0 ? 0 : m_vecEnds[i - 1]);
}

size_t CRosterLines::Length(int i) const {
  return m_vecEnds[i] - (i == 0 ? 0 : m_vecEnds[i - 1]);
}

void CRosterLines::Clear() {
  m_pData.reset();
  m_nData = m_nCapacity = 0;
  std::vector<uint32_t>().swap(m_vecEnds);
}

void CRosterLines::Swap(CRosterLines& other) {
  std::swap(m_pData, other.m_pData);
  std::swap(m_nData, other.m_nData);
  std::swap(m_nCapacity, other.m_nCapacity);
  m_vecEnds.swap(other.m_vecEnds);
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
  Clear();
  const int iRet = ReadAll(pFile, nSizeHint);
  if (iRet != ROSTER_READ_OK) return iRet;
  try {
    Split();
  } catch (const std::bad_alloc&) {
    return ROSTER_NO_MEMORY;
  }
  return ROSTER_READ_OK;
}

int CRosterLines::ReadAll(FILE* pFile, long long nSizeHint) {
  // With the size known, one buffer of exactly that size plus the byte
  // that lets fread see the end: no growing, no copy, no slack.
  size_t nWant = kFirstBlock;
  if (nSizeHint >= 0 && static_cast<unsigned long long>(nSizeHint) <= kMaxFile)
    nWant = static_cast<size_t>(nSizeHint) + 1;
  m_pData.reset(new (std::nothrow) char[nWant]);
  if (!m_pData && nWant > kFirstBlock) {
    // A size the stream made up (some file systems give directories one)
    // must not decide the outcome: go on with growing blocks.
    nWant = kFirstBlock;
    m_pData.reset(new (std::nothrow) char[nWant]);
  }
  if (!m_pData) return ROSTER_NO_MEMORY;
  m_nCapacity = nWant;

  for (;;) {
    if (m_nData == m_nCapacity) {
      if (m_nCapacity > kMaxFile) return ROSTER_NO_MEMORY;
      size_t nNew = m_nCapacity * 2;
      if (nNew > kMaxFile + 1) nNew = kMaxFile + 1;
      std::unique_ptr<char[]> pNew(new (std::nothrow) char[nNew]);
      if (!pNew) return ROSTER_NO_MEMORY;
      memcpy(pNew.get(), m_pData.get(), m_nData);
      m_pData = std::move(pNew);
      m_nCapacity = nNew;
    }
    const size_t nAsk = m_nCapacity - m_nData;
    const size_t nGot = fread(m_pData.get() + m_nData, 1, nAsk, pFile);
    m_nData += nGot;
    if (nGot == nAsk) continue;
    if (ferror(pFile)) return ROSTER_READ_ERROR;
    if (feof(pFile)) break;
  }
  return m_nData > kMaxFile ? ROSTER_NO_MEMORY : ROSTER_READ_OK;
}

void CRosterLines::Split() {
  char* const p = m_pData.get();
  const size_t n = m_nData;
  size_t nIn = 0;   // start of the next piece
  size_t nOut = 0;  // end of the kept bytes
  // The first carriage return at or after nIn, looked up once for a long
  // stretch: files with LF ends have none, and need no search per line.
  size_t nCr = FindCr(p, 0, n);
  while (nIn < n) {
    const size_t nPiece = n - nIn < kMaxPiece ? n - nIn : kMaxPiece;
    const char* pLf = static_cast<const char*>(memchr(p + nIn, '\n', nPiece));
    const size_t nLineEnd = pLf ? pLf - p : nIn + nPiece;
    const size_t nNext = pLf ? nLineEnd + 1 : nLineEnd;
    // Cut at the last carriage return before the line feed, if any.
    size_t nKeepEnd = nLineEnd;
    while (nCr < nLineEnd) {
      nKeepEnd = nCr;
      nCr = FindCr(p, nCr + 1, n);
    }
    const size_t nKeep = nKeepEnd - nIn;
    if (nKeep > 0) {
      if (nOut != nIn) memmove(p + nOut, p + nIn, nKeep);
      nOut += nKeep;
      m_vecEnds.push_back(static_cast<uint32_t>(nOut));
    }
    nIn = nNext;  // nCr stays at or after nIn: a line feed is no CR
  }
  m_nData = nOut;
}
