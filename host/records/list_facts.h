// What the host program knows of the module's three lists: the
// configuration key of each file, the function number of its messages, and
// the fields of its records. The keys, numbers and field names are the
// wire's (host_link/wire.h), so that check compares with the same names
// that the decoder shows.
#ifndef TAVRINK_HOST_RECORDS_LIST_FACTS_H_
#define TAVRINK_HOST_RECORDS_LIST_FACTS_H_

#include <string>

#include "host_link/wire.h"

enum ListKind { LIST_MEMBER = 0, LIST_INVESTOR = 1, LIST_TRADER = 2 };
const int kListCount = 3;

// One field of a record. iFileField: its 1-based field in a roster line (0
// for the member list, whose fields come from elements).
struct FieldFact {
  const char* pName;
  int iFileField;
};

struct ListFact {
  ListKind eKind;
  const char* pName;         // "member", "investor", "trader"
  const char* pKey;          // the key of the file's path in kFileSection
  int iFunctionNo;           // of its messages
  int nFileFields;           // fields a roster line holds; 0 for members
  const FieldFact* pFields;  // in pack order
  int nFields;
  int iIdField;      // index into pFields of the record's identifier
  int iAgencyField;  // index into pFields of "agency_no"
};

// The three lists in sending order: member, investor, trader.
const ListFact& ListFactOf(ListKind eKind);
// The list of a function number; null for any other.
const ListFact* ListFactOfFunction(int iFunctionNo);
// Its name, "member", "investor" or "trader"; null for any other number.
const char* ListNameOf(int iFunctionNo);
// The list of a name ("member", "investor", "trader"); null for any other.
const ListFact* ListFactNamed(const std::string& strName);

// The scope of a setting that names one list or all of them.
const int kEveryList = kListCount;
// "LIST:REST" or "REST", as the gate's settings are written
// (investor:empty_list=warning, trader:added=10): the list it names in
// *pScope (kEveryList when it names none) and the rest in *pRest; false
// for a LIST that is none of the three.
bool SplitListScope(const std::string& strItem, int* pScope,
                    std::string* pRest);

#endif  // TAVRINK_HOST_RECORDS_LIST_FACTS_H_
