// The two kinds of roster feed as one table: which key makes which kind, how
// many fields each line gives, which value record holds them, and where each
// value of the sent record comes from.
#ifndef TAVRINK_ROSTER_FEED_ROSTER_LAYOUT_H_
#define TAVRINK_ROSTER_FEED_ROSTER_LAYOUT_H_

#include <cstddef>

#include "host_link/wire.h"

// The value record a layout fills: BondInvestorInfo or BondTraderInfo.
enum { ROSTER_INVESTOR_RECORD = 0, ROSTER_TRADER_RECORD = 1 };

// One value of the sent record: the line's field it is cut from and its
// buffer in the value record.
struct RosterValue {
  int iColumn;     // from 1
  size_t nOffset;  // of the buffer in the value record
  size_t nSize;    // of the buffer, terminator included
};

struct RosterLayout {
  // A key that contains this text (case-sensitive) makes this kind; null
  // for the kind of every other key.
  const char* pKeyMark;
  int nColumns;  // fields taken from each line
  int iValueRecord;
  size_t nRecordSize;
  const WireRecord* pRecord;  // function number and fields, in pack order
  RosterValue values[WIRE_MAX_FIELDS];  // in pack order
};

// The layout of the feed made for the configuration key pKey (null: no
// key): investors for a key that contains "investor", traders for any other.
const RosterLayout& RosterLayoutForKey(const char* pKey);

// The layout that takes nColumns fields from each line: investors for 4,
// traders for any other number.
const RosterLayout& RosterLayoutForColumns(int nColumns);

#endif  // TAVRINK_ROSTER_FEED_ROSTER_LAYOUT_H_
