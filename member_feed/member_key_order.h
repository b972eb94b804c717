// Putting the members read from the member file into identifier order, in
// time linear in their number.
#ifndef TAVRINK_MEMBER_FEED_MEMBER_KEY_ORDER_H_
#define TAVRINK_MEMBER_FEED_MEMBER_KEY_ORDER_H_

#include <cstddef>
#include <cstdint>

// A member read from the file, waiting for its place in the order: its
// identifier, nKey bytes at pKey (not zero-terminated; they must stay while
// the entry is used), which also tell where the member is held. The
// identifier's first 8 bytes are also held as a big-endian number, zero
// bytes past its end, so that comparing numbers compares those bytes in the
// records' order (member_records.h), and so that an identifier of at most 8
// bytes is read from the entry alone.
struct MemberKeyEntry {
  uint64_t nPrefix;
  const char* pKey;
  uint32_t nKey;
};

MemberKeyEntry MakeMemberKeyEntry(const char* pKey, uint32_t nKey);

// Sorts the n entries at pEntries by identifier in the records' order;
// entries of equal identifiers keep their order (stable), so that the
// member read first comes first. pSpare is room for n more entries. The
// sorted entries end up in one of the two arrays: the one returned.
// Allocates nothing and throws nothing; time linear in n, times at most four
// for identifiers that share their first 8, 16 or 24 bytes.
MemberKeyEntry* SortMemberKeys(MemberKeyEntry* pEntries, MemberKeyEntry* pSpare,
                               size_t n);

// Whether two entries hold the same identifier.
bool SameMemberKey(const MemberKeyEntry& a, const MemberKeyEntry& b);

#endif  // TAVRINK_MEMBER_FEED_MEMBER_KEY_ORDER_H_
