// Putting the members read from the member file into identifier order, so
// that they go into the map as one run of appends at its end.
#ifndef TAVRINK_MEMBER_FEED_MEMBER_KEY_ORDER_H_
#define TAVRINK_MEMBER_FEED_MEMBER_KEY_ORDER_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "member_feed/bond_member_info.h"

// A member read from the file, waiting for its place in the map: its record
// and its identifier, nKey bytes at pKey (not zero-terminated; they must stay
// while the entry is used). The identifier's first 8 bytes are also held as
// a big-endian number, zero bytes past its end, so that comparing numbers
// compares those bytes as MemberKeyLess does, and so that an identifier of
// at most 8 bytes is read from the entry alone.
struct MemberKeyEntry {
  uint64_t nPrefix;
  const char* pKey;
  BondMemberInfo* pInfo;
  uint32_t nKey;
};

MemberKeyEntry MakeMemberKeyEntry(const char* pKey, uint32_t nKey,
                                  BondMemberInfo* pInfo);

// Sorts the n entries at pEntries by identifier in MemberKeyLess's order;
// entries of equal identifiers keep their order (stable), so that the
// member read first comes first. pSpare is room for n more entries. The
// sorted entries end up in one of the two arrays: the one returned.
// Allocates nothing and throws nothing; time linear in n, times at most four
// for identifiers that share their first 8, 16 or 24 bytes.
MemberKeyEntry* SortMemberKeys(MemberKeyEntry* pEntries, MemberKeyEntry* pSpare,
                               size_t n);

// Whether two entries hold the same identifier.
bool SameMemberKey(const MemberKeyEntry& a, const MemberKeyEntry& b);

// The entry's identifier as the map's key.
std::string MemberKeyOf(const MemberKeyEntry& entry);

#endif  // TAVRINK_MEMBER_FEED_MEMBER_KEY_ORDER_H_
