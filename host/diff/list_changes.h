// Two days' records as sent, list by list: each record is met with the
// record of the same key on the other day (member agency_no, investor
// bond_investor_id, trader trader_id), and is added, removed, or changed
// field by field. A key sent more than once in a day is met occurrence by
// occurrence in order of sending, and noted once as a duplicate.
#ifndef TAVRINK_HOST_DIFF_LIST_CHANGES_H_
#define TAVRINK_HOST_DIFF_LIST_CHANGES_H_

#include <cstdint>
#include <string>
#include <vector>

#include "host/records/list_facts.h"
#include "host/records/sent_records.h"

enum ChangeKind {
  CHANGE_ADDED,
  CHANGE_REMOVED,
  CHANGE_CHANGED,
  CHANGE_DUPLICATE
};
const int kChangeKindCount = 4;

// "added", "removed", "changed", "duplicate": the names scripts rely on.
const char* ChangeKindName(ChangeKind eKind);

// One change. Texts are UTF-8 as the back end's GBK reads (bytes that are
// not GBK as "\xHH").
struct Change {
  ListKind eList = LIST_MEMBER;
  ChangeKind eKind = CHANGE_ADDED;
  std::string strKey;
  // 1-based occurrence of a key sent more than once on a day; 0 for a key
  // sent at most once on each.
  uint64_t nOccurrence = 0;
  int iField = -1;        // changed: its index in the list's fields
  std::string strBefore;  // changed: the field's value before
  std::string strAfter;   // changed: and after
  std::vector<std::string> vecRecord;  // added, removed: the record's values
  uint64_t nBeforeCount = 0;           // duplicate: times sent before
  uint64_t nAfterCount = 0;            // and after
};

// Where DiffList hands its changes, one at a time, as it finds them: a
// diff of two big days can hold more changes than either has records, so
// nothing on the way keeps them all. Named as a container's append, so
// that a change goes in as it would into a vector.
class ChangeSink {
 public:
  virtual ~ChangeSink() = default;
  virtual void push_back(Change change) = 0;
};

struct ListDiff {
  uint64_t nBefore = 0;  // records sent
  uint64_t nAfter = 0;
  uint64_t nAdded = 0;
  uint64_t nRemoved = 0;
  uint64_t nChanged = 0;     // records with at least one changed field
  uint64_t nDuplicates = 0;  // keys sent more than once on either day
  // Changed records by field: how often each of the list's fields moved.
  std::vector<uint64_t> vecFieldChanges;

  uint64_t Changes() const { return nAdded + nRemoved + nChanged; }
};

// Hands the changes of one list to *pChanges: in the order the after day
// sends their keys (each key's occurrences together), then the keys only
// the before day sends, in its order.
ListDiff DiffList(ListKind eKind, const SentList& vecBefore,
                  const SentList& vecAfter, ChangeSink* pChanges);

#endif  // TAVRINK_HOST_DIFF_LIST_CHANGES_H_
