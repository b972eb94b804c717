// The member feed's records: made one by one while the member file is
// parsed, in file order, into a compact store; then put in identifier order
// into one contiguous block, sorted once, which the feed sends from and
// frees as one block.
#ifndef TAVRINK_MEMBER_FEED_MEMBER_RECORDS_H_
#define TAVRINK_MEMBER_FEED_MEMBER_RECORDS_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "member_feed/bond_member_info.h"

// Bytes of an identifier that count.
const size_t kMemberKeyBytes = 31;

// One member as the feed holds it: the record sent, and its identifier, the
// key the records are ordered by (nKey bytes, 1 to 31, not zero-terminated).
struct MemberRecord {
  BondMemberInfo stInfo;
  uint8_t nKey;
  char szKey[kMemberKeyBytes];

  std::string Key() const { return std::string(szKey, nKey); }
};

// The loaded members in identifier order: byte-wise as unsigned bytes, a key
// that is a prefix of another first; no two share a key.
class CMemberRecords {
 public:
  CMemberRecords() = default;
  ~CMemberRecords() { Clear(); }

  size_t Size() const { return m_nRecords; }
  const MemberRecord* Begin() const { return m_pRecords; }
  const MemberRecord* End() const { return m_pRecords + m_nRecords; }

  // Frees every record: one block, whatever their number.
  void Clear();

 private:
  friend class CMemberStore;
  CMemberRecords(const CMemberRecords&) = delete;
  CMemberRecords& operator=(const CMemberRecords&) = delete;

  std::unique_ptr<char[]> m_pBlock;  // the records live in it
  const MemberRecord* m_pRecords = nullptr;
  size_t m_nRecords = 0;
};

// The members of one load as they are read, in file order: per member its
// identifier and its two names as converted, in blocks that grow with the
// file (from kFirstMemberChunk bytes, doubling up to kLastMemberChunk), so
// that no block is copied as it grows and none is much larger than what it
// holds.
const size_t kFirstMemberChunk = 64 * 1024;
const size_t kLastMemberChunk = 4 * 1024 * 1024;

class CMemberStore {
 public:
  CMemberStore() = default;
  ~CMemberStore();

  // Appends a member: nKey (1 to 31) bytes of identifier and the names as
  // their record fields are to hold them (at most 40 and 100 bytes). False
  // when a new block finds no memory: the member is not appended, and nor
  // will any later one be (the members before it stay).
  bool Add(const char* pKey, size_t nKey, const char* pShortName,
           size_t nShortName, const char* pName, size_t nName);
  size_t Count() const { return m_nMembers; }
  // A member could not be appended.
  bool Full() const { return m_bFull; }

  // Puts the members into pRecords (which must be empty) in identifier
  // order, of equal identifiers the first appended, and frees the store's
  // blocks. Time linear in the members (the sort is a radix sort). The
  // records go into *ppRoom (nRoom bytes, whose content does not matter)
  // when they fit and fill half of it at least, which then belongs to
  // pRecords: a block that is already in memory costs no new pages; else
  // the room is freed and they go into a new block of their size. False when
  // the sort or the records find no memory: pRecords stays empty, the store as
  // it was.
  bool MoveSorted(CMemberRecords* pRecords,
                  std::unique_ptr<char[]>* ppRoom = nullptr, size_t nRoom = 0);

  // The bytes a block for nBytes of members allocates (tests plan their
  // allocation failures by it).
  static size_t BlockAllocation(size_t nBytes);

 private:
  CMemberStore(const CMemberStore&) = delete;
  CMemberStore& operator=(const CMemberStore&) = delete;
  struct Chunk;
  void FreeChunks();

  Chunk* m_pFirst = nullptr;
  Chunk* m_pLast = nullptr;
  size_t m_nMembers = 0;
  bool m_bFull = false;
};

#endif  // TAVRINK_MEMBER_FEED_MEMBER_RECORDS_H_
