// One member record of the member file, as sent. Fixed, zero-filled fields
// holding zero-terminated texts in the ANSI code page.
#ifndef TAVRINK_MEMBER_FEED_BOND_MEMBER_INFO_H_
#define TAVRINK_MEMBER_FEED_BOND_MEMBER_INFO_H_

struct BondMemberInfo {
  char szAgencyNo[7];      // the identifier, at most its first 6 bytes
  char szAgencyName[101];  // "MemberName", converted and trimmed
  char szShortName[41];    // "MemberShortName", converted and trimmed
};

#endif  // TAVRINK_MEMBER_FEED_BOND_MEMBER_INFO_H_
