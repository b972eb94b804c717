/*
 * Holds the feed kinds in one constant table, searched by key text or by column count. Both
 * searches fall back to the last row, so any input gets a layout. CDealJyxx keeps just the column
 * count from the key search and looks its row up again by it, so rows need distinct counts.
 */
#include "roster_feed/roster_layout.h"

#include <cstddef>
#include <cstring>

#include "roster_feed/bond_roster_info.h"

namespace {

// The value cut from field column of a line into Record::field.
#define TVK_ROSTER_VALUE(Record, column, field) \
  { column, offsetof(Record, field), sizeof(Record::field) }

// The default kind comes last.
const RosterLayout kLayouts[] = {
    // Lines: identifier, agency number, name, type.
    {"investor",
     4,
     ROSTER_INVESTOR_RECORD,
     sizeof(BondInvestorInfo),
     &kInvestorRecord,
     {TVK_ROSTER_VALUE(BondInvestorInfo, 1, szInvestorID),
      TVK_ROSTER_VALUE(BondInvestorInfo, 4, szInvestorType),
      TVK_ROSTER_VALUE(BondInvestorInfo, 3, szInvestorName),
      TVK_ROSTER_VALUE(BondInvestorInfo, 2, szAgencyNo)}},
    // Lines: identifier, name, agency number.
    {nullptr,
     3,
     ROSTER_TRADER_RECORD,
     sizeof(BondTraderInfo),
     &kTraderRecord,
     {TVK_ROSTER_VALUE(BondTraderInfo, 3, szAgencyNo),
      TVK_ROSTER_VALUE(BondTraderInfo, 1, szTraderID),
      TVK_ROSTER_VALUE(BondTraderInfo, 2, szTraderName)}},
};

#undef TVK_ROSTER_VALUE

const size_t kLayoutCount = sizeof(kLayouts) / sizeof(kLayouts[0]);

}  // namespace

const RosterLayout& RosterLayoutForKey(const char* pKey) {
  // Stops before the last row, whose null pKeyMark must not reach strstr.
  for (size_t i = 0; i + 1 < kLayoutCount; ++i)
    if (pKey != nullptr && strstr(pKey, kLayouts[i].pKeyMark) != nullptr)
      return kLayouts[i];
  return kLayouts[kLayoutCount - 1];
}

const RosterLayout& RosterLayoutForColumns(int nColumns) {
  // With two rows only i = 0 is tested: 4 returns investors, 3 falls through to the last row.
  for (size_t i = 0; i + 1 < kLayoutCount; ++i)
    if (kLayouts[i].nColumns == nColumns) return kLayouts[i];
  return kLayouts[kLayoutCount - 1];
}
