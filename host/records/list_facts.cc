/*
 * Keeps one constant table with a row per list and looks rows up by kind, function number or name.
 * The lookups by number and name scan the rows and hand out pointers into the table, which stay
 * valid for the whole run; SplitListScope builds on the lookup by name.
 */
#include "host/records/list_facts.h"

namespace {

// Field i of a record kind, by its wire name.
#define TVK_FIELD(record, i) record.fields[i].pName

const FieldFact kMemberFields[] = {{TVK_FIELD(kMemberRecord, 0), 0},
                                   {TVK_FIELD(kMemberRecord, 1), 0},
                                   {TVK_FIELD(kMemberRecord, 2), 0}};
// Pack order and file order differ: the second field of the investor pack is the fourth of a
// roster line.
const FieldFact kInvestorFields[] = {{TVK_FIELD(kInvestorRecord, 0), 1},
                                     {TVK_FIELD(kInvestorRecord, 1), 4},
                                     {TVK_FIELD(kInvestorRecord, 2), 3},
                                     {TVK_FIELD(kInvestorRecord, 3), 2}};
const FieldFact kTraderFields[] = {{TVK_FIELD(kTraderRecord, 0), 3},
                                   {TVK_FIELD(kTraderRecord, 1), 1},
                                   {TVK_FIELD(kTraderRecord, 2), 2}};

#undef TVK_FIELD

// The rows must stand in the order of ListKind, because ListFactOf uses the kind as an index.
const ListFact kLists[kListCount] = {
    {LIST_MEMBER, "member", kMemberFileKey, MEMBER_FUNCTION_NO, 0,
     kMemberFields, 3, 0, 0},
    {LIST_INVESTOR, "investor", kInvestorFileKey, INVESTOR_FUNCTION_NO, 4,
     kInvestorFields, 4, 0, 3},
    {LIST_TRADER, "trader", kTraderFileKey, TRADER_FUNCTION_NO, 3,
     kTraderFields, 3, 1, 0},
};

}  // namespace

// eKind must be one of the three lists: kEveryList is 3 and has no row.
const ListFact& ListFactOf(ListKind eKind) { return kLists[eKind]; }

const ListFact* ListFactOfFunction(int iFunctionNo) {
  for (const ListFact& list : kLists)
    if (list.iFunctionNo == iFunctionNo) return &list;
  return nullptr;
}

const char* ListNameOf(int iFunctionNo) {
  const ListFact* pList = ListFactOfFunction(iFunctionNo);
  return pList != nullptr ? pList->pName : nullptr;
}

bool SplitListScope(const std::string& strItem, int* pScope,
                    std::string* pRest) {
  // Only the first colon splits: "trader:added=10" gives LIST_TRADER and "added=10", while
  // "added=10" alone gives kEveryList and the whole text.
  const size_t nColon = strItem.find(':');
  *pScope = kEveryList;
  *pRest = strItem;
  if (nColon == std::string::npos) return true;
  const ListFact* pList = ListFactNamed(strItem.substr(0, nColon));
  if (pList == nullptr) return false;
  *pScope = pList->eKind;
  *pRest = strItem.substr(nColon + 1);
  return true;
}

const ListFact* ListFactNamed(const std::string& strName) {
  for (const ListFact& list : kLists)
    if (strName == list.pName) return &list;
  return nullptr;
}
