// Value records of the roster feeds: the fields of the line being sent, as
// fixed, zero-filled character arrays holding zero-terminated texts.
#ifndef TAVRINK_ROSTER_FEED_BOND_ROSTER_INFO_H_
#define TAVRINK_ROSTER_FEED_BOND_ROSTER_INFO_H_

struct BondInvestorInfo {
  char szInvestorID[11];
  char szInvestorType[3];
  char szInvestorName[256];
  char szAgencyNo[7];
};

struct BondTraderInfo {
  char szAgencyNo[7];
  char szTraderID[9];
  char szTraderName[121];
};

#endif  // TAVRINK_ROSTER_FEED_BOND_ROSTER_INFO_H_
