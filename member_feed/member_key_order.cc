#include "member_feed/member_key_order.h"

#include <cstring>
#include <utility>

namespace {

// Identifiers are compared 8 bytes at a time; they have at most 31 bytes.
const size_t kChunkBytes = 8;
const size_t kChunks = 4;

// Bytes iChunk * 8 to iChunk * 8 + 7 of the identifier, big-endian, zero
// past its end.
uint64_t ChunkOf(const char* pKey, uint32_t nKey, size_t iChunk) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(pKey);
  uint64_t n = 0;
  for (size_t i = iChunk * kChunkBytes; i < (iChunk + 1) * kChunkBytes; ++i)
    n = n << 8 | (i < nKey ? p[i] : 0);
  return n;
}

// The chunk an entry is sorted by: the first is held in the entry; the
// others, needed only among identifiers that share the chunks before, are
// read from the identifier.
inline uint64_t SortChunk(const MemberKeyEntry& e, size_t iChunk) {
  return iChunk == 0 ? e.nPrefix : ChunkOf(e.pKey, e.nKey, iChunk);
}

// A stable sort of the n entries at pSrc by chunk iChunk, one byte at a time
// from the lowest, through pDst; the array holding the result. A byte that
// all entries share takes no pass: identifiers of one length and one leading
// digit cost a pass per other byte.
MemberKeyEntry* SortByChunk(MemberKeyEntry* pSrc, MemberKeyEntry* pDst,
                            size_t n, size_t iChunk) {
  uint32_t counts[kChunkBytes][256] = {};
  for (size_t i = 0; i < n; ++i) {
    const uint64_t v = SortChunk(pSrc[i], iChunk);
    for (size_t b = 0; b < kChunkBytes; ++b) ++counts[b][(v >> (8 * b)) & 0xFF];
  }
  const uint64_t nFirst = SortChunk(pSrc[0], iChunk);
  for (size_t b = 0; b < kChunkBytes; ++b) {
    uint32_t* pCount = counts[b];
    const unsigned iShift = static_cast<unsigned>(8 * b);
    if (pCount[(nFirst >> iShift) & 0xFF] == n) continue;
    uint32_t nBefore = 0;
    for (size_t k = 0; k < 256; ++k) {
      const uint32_t nHere = pCount[k];
      pCount[k] = nBefore;
      nBefore += nHere;
    }
    for (size_t i = 0; i < n; ++i)
      pDst[pCount[(SortChunk(pSrc[i], iChunk) >> iShift) & 0xFF]++] = pSrc[i];
    std::swap(pSrc, pDst);
  }
  return pSrc;
}

// Sorts by chunk iChunk, then each run that chunk leaves tied by the next
// chunk, in place within the run. Recursion is at most kChunks deep.
MemberKeyEntry* SortFromChunk(MemberKeyEntry* pEntries, MemberKeyEntry* pSpare,
                              size_t n, size_t iChunk) {
  MemberKeyEntry* pOut = SortByChunk(pEntries, pSpare, n, iChunk);
  MemberKeyEntry* pOther = pOut == pEntries ? pSpare : pEntries;
  const size_t iNext = iChunk + 1;
  if (iNext == kChunks) return pOut;
  const size_t nCompared = iNext * kChunkBytes;
  for (size_t i = 0; i < n;) {
    const uint64_t nChunk = SortChunk(pOut[i], iChunk);
    bool bLonger = pOut[i].nKey > nCompared;
    size_t j = i + 1;
    for (; j < n && SortChunk(pOut[j], iChunk) == nChunk; ++j)
      bLonger = bLonger || pOut[j].nKey > nCompared;
    // Tied identifiers that all end within the bytes compared are equal:
    // reading order decides, as it stands.
    if (j - i > 1 && bLonger) {
      const MemberKeyEntry* pRun =
          SortFromChunk(pOut + i, pOther + i, j - i, iNext);
      if (pRun != pOut + i) memcpy(pOut + i, pRun, (j - i) * sizeof(*pRun));
    }
    i = j;
  }
  return pOut;
}

}  // namespace

MemberKeyEntry MakeMemberKeyEntry(const char* pKey, uint32_t nKey) {
  return MemberKeyEntry{ChunkOf(pKey, nKey, 0), pKey, nKey};
}

MemberKeyEntry* SortMemberKeys(MemberKeyEntry* pEntries, MemberKeyEntry* pSpare,
                               size_t n) {
  if (n == 0) return pEntries;
  return SortFromChunk(pEntries, pSpare, n, 0);
}

bool SameMemberKey(const MemberKeyEntry& a, const MemberKeyEntry& b) {
  return a.nPrefix == b.nPrefix && a.nKey == b.nKey &&
         (a.nKey <= kChunkBytes ||
          memcmp(a.pKey + kChunkBytes, b.pKey + kChunkBytes,
                 a.nKey - kChunkBytes) == 0);
}
