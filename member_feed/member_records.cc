#include "member_feed/member_records.h"

#include <cstring>
#include <memory>
#include <new>

#include "member_feed/member_key_order.h"

// A block of the store: members laid out one after the other as
//   nKey, the key's bytes, nShort, the short name's, nName, the name's,
// each count one byte.
struct CMemberStore::Chunk {
  Chunk* pNext;
  size_t nSize;  // bytes for members behind the header
  size_t nUsed;
  char* Bytes() { return reinterpret_cast<char*>(this + 1); }
};

namespace {

// Asks the cache for the first bytes of a stored member at p (a hint,
// which never faults; every compiler of the project has it).
inline void PrefetchRead(const char* p) {
  __builtin_prefetch(p, 0, 0);
  __builtin_prefetch(p + 64, 0, 0);
}

// Copies n bytes into a field of nField bytes and zeroes the rest of it.
void PutField(char* pField, size_t nField, const char* p, size_t n) {
  memcpy(pField, p, n);
  memset(pField + n, 0, nField - n);
}

// Writes the record of the stored member at p into the room at pPlace.
void FillRecord(const char* p, char* pPlace) {
  MemberRecord* pRecord = new (pPlace) MemberRecord;
  const size_t nKey = static_cast<unsigned char>(*p++);
  const char* pKey = p;
  p += nKey;
  const size_t nShort = static_cast<unsigned char>(*p++);
  const char* pShort = p;
  p += nShort;
  const size_t nName = static_cast<unsigned char>(*p++);
  BondMemberInfo& stInfo = pRecord->stInfo;
  // The record keeps the identifier's first 6 bytes; the key keeps all.
  const size_t nNo = sizeof(stInfo.szAgencyNo) - 1;
  PutField(stInfo.szAgencyNo, sizeof(stInfo.szAgencyNo), pKey,
           nKey < nNo ? nKey : nNo);
  PutField(stInfo.szAgencyName, sizeof(stInfo.szAgencyName), p, nName);
  PutField(stInfo.szShortName, sizeof(stInfo.szShortName), pShort, nShort);
  pRecord->nKey = static_cast<uint8_t>(nKey);
  PutField(pRecord->szKey, sizeof(pRecord->szKey), pKey, nKey);
}

}  // namespace

void CMemberRecords::Clear() {
  m_pBlock.reset();
  m_pRecords = nullptr;
  m_nRecords = 0;
}

CMemberStore::~CMemberStore() { FreeChunks(); }

size_t CMemberStore::BlockAllocation(size_t nBytes) {
  return sizeof(Chunk) + nBytes;
}

void CMemberStore::FreeChunks() {
  for (Chunk* p = m_pFirst; p != nullptr;) {
    Chunk* pNext = p->pNext;
    delete[] reinterpret_cast<char*>(p);
    p = pNext;
  }
  m_pFirst = m_pLast = nullptr;
  m_nMembers = 0;
}

bool CMemberStore::Add(const char* pKey, size_t nKey, const char* pShortName,
                       size_t nShort, const char* pName, size_t nName) {
  if (m_bFull) return false;
  const size_t nNeed = 3 + nKey + nShort + nName;
  if (m_pLast == nullptr || m_pLast->nSize - m_pLast->nUsed < nNeed) {
    size_t nSize = kFirstMemberChunk;
    if (m_pLast != nullptr && m_pLast->nSize < kLastMemberChunk)
      nSize = 2 * m_pLast->nSize;
    else if (m_pLast != nullptr)
      nSize = kLastMemberChunk;
    char* pBlock = new (std::nothrow) char[BlockAllocation(nSize)];
    if (pBlock == nullptr) {
      m_bFull = true;
      return false;
    }
    Chunk* pChunk = new (pBlock) Chunk{nullptr, nSize, 0};
    if (m_pLast != nullptr) {
      m_pLast->pNext = pChunk;
    } else {
      m_pFirst = pChunk;
    }
    m_pLast = pChunk;
  }
  char* p = m_pLast->Bytes() + m_pLast->nUsed;
  *p++ = static_cast<char>(nKey);
  memcpy(p, pKey, nKey);
  p += nKey;
  *p++ = static_cast<char>(nShort);
  memcpy(p, pShortName, nShort);
  p += nShort;
  *p++ = static_cast<char>(nName);
  memcpy(p, pName, nName);
  m_pLast->nUsed += nNeed;
  ++m_nMembers;
  return true;
}

bool CMemberStore::MoveSorted(CMemberRecords* pRecords,
                              std::unique_ptr<char[]>* ppRoom, size_t nRoom) {
  const size_t n = m_nMembers;
  if (n == 0) {
    FreeChunks();
    return true;
  }
  // The entries point into the store's blocks; the sort needs room for
  // twice their number.
  std::unique_ptr<MemberKeyEntry[]> pEntries(new (std::nothrow)
                                                 MemberKeyEntry[2 * n]);
  if (!pEntries) return false;
  size_t i = 0;
  for (Chunk* pChunk = m_pFirst; pChunk != nullptr; pChunk = pChunk->pNext) {
    const char* p = pChunk->Bytes();
    const char* pEnd = p + pChunk->nUsed;
    while (p < pEnd) {
      const uint32_t nKey = static_cast<unsigned char>(p[0]);
      pEntries[i++] = MakeMemberKeyEntry(p + 1, nKey);
      const char* q = p + 1 + nKey;
      q += 1 + static_cast<unsigned char>(*q);
      q += 1 + static_cast<unsigned char>(*q);
      p = q;
    }
  }
  const MemberKeyEntry* pSorted =
      SortMemberKeys(pEntries.get(), pEntries.get() + n, n);
  // Of the members sharing an identifier the first read wins: the sort is
  // stable.
  size_t nKept = 0;
  for (i = 0; i < n; ++i)
    nKept += i == 0 || !SameMemberKey(pSorted[i], pSorted[i - 1]);
  const size_t nBytes = nKept * sizeof(MemberRecord);
  std::unique_ptr<char[]> pBlock;
  // The room serves when it fits the records and they fill half of it at
  // least: the feed keeps the block all day.
  if (ppRoom != nullptr && *ppRoom && nRoom >= nBytes && nRoom / 2 <= nBytes) {
    pBlock = std::move(*ppRoom);
  } else {
    if (ppRoom != nullptr) ppRoom->reset();  // of no use: not held beside
    pBlock.reset(new (std::nothrow) char[nBytes]);
    if (!pBlock) return false;
  }
  // The members are read in key order, scattered over the store: each is
  // asked for a few members ahead, so that the reads overlap.
  const size_t kAhead = 16;
  char* pOut = pBlock.get();
  for (i = 0; i < n; ++i) {
    if (i + kAhead < n) PrefetchRead(pSorted[i + kAhead].pKey - 1);
    if (i > 0 && SameMemberKey(pSorted[i], pSorted[i - 1])) continue;
    FillRecord(pSorted[i].pKey - 1, pOut);  // the key follows its count
    pOut += sizeof(MemberRecord);
  }
  pEntries.reset();
  FreeChunks();
  pRecords->Clear();
  pRecords->m_pRecords = reinterpret_cast<const MemberRecord*>(pBlock.get());
  pRecords->m_pBlock = std::move(pBlock);
  pRecords->m_nRecords = nKept;
  return true;
}
