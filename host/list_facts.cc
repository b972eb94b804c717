/*
 * Keeps the fixed facts of each list in constant tables, found by list kind or by function number;
 * what is handed out points into those tables, so callers free nothing.
 */
#include "host/list_facts.h"

namespace {

const FieldFact kMemberFields[] = {
    {"agency_no", 0, 6}, {"agency_name", 0, 100}, {"short_name", 0, 40}};
const FieldFact kInvestorFields[] = {{"bond_investor_id", 1, 10},
                                     {"bond_investor_type", 4, 2},
                                     {"bond_investor_name", 3, 255},
                                     {"agency_no", 2, 6}};
const FieldFact kTraderFields[] = {
    {"agency_no", 3, 6}, {"trader_id", 1, 8}, {"trader_name", 2, 120}};

// ListFactOf uses the kind itself as the index, so the rows must stand in the order of the
// ListKind values. The number after each field array is its length and must follow when a field is
// added.
const ListFact kLists[kListCount] = {
    {LIST_MEMBER, "member", "bondmbrinfo", 112236, 0, kMemberFields, 3, 0, 0},
    {LIST_INVESTOR, "investor", "bondinvestorinfo", 112237, 4, kInvestorFields,
     4, 0, 3},
    {LIST_TRADER, "trader", "bondtradeinfo", 112238, 3, kTraderFields, 3, 1, 0},
};

}  // namespace

const char kFileSection[] = "qarn";
const char kEnableSection[] = "exchange_enable";
const char kEnableKey[] = "tavrink.dll_2_enable";
const char kInitDateSection[] = "init_date";
const char kCheckDateKey[] = "check_init_date";
const char kTradingDateKey[] = "1";
const char kHeldBackLine[] = "[CDealXyhg::DealTimeCall]校验";

const ListFact& ListFactOf(ListKind eKind) { return kLists[eKind]; }

// A number without a row gives null; 112237 gives the investor row.
const ListFact* ListFactOfFunction(int iFunctionNo) {
  for (const ListFact& list : kLists)
    if (list.iFunctionNo == iFunctionNo) return &list;
  return nullptr;
}
