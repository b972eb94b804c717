// What diff keeps of its changes: per list and kind the count and the
// first rows a report shows, so that memory follows the two days, not the
// number of their changes. The rows beyond the kept ones are only in the
// JSON report, which is written as they are found.
#ifndef TAVRINK_HOST_DIFF_CHANGE_TALLY_H_
#define TAVRINK_HOST_DIFF_CHANGE_TALLY_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/diff/list_changes.h"

// The changes of one kind in one list.
struct KindTally {
  uint64_t nChanges = 0;        // changed: one per field
  std::vector<Change> vecKept;  // the first ones, in the order found
  bool bOccurrences = false;    // a kept one has an occurrence
};

class CChangeTally {
 public:
  static constexpr size_t kKeepAll = static_cast<size_t>(-1);

  // nKept: the rows kept of each list and kind (kKeepAll: every one).
  explicit CChangeTally(size_t nKept = kKeepAll) : m_nKept(nKept) {}

  void Add(const Change& change);
  const KindTally& Of(ChangeKind eKind, ListKind eList) const {
    return m_groups[eKind][eList];
  }
  uint64_t Total() const;

 private:
  size_t m_nKept;
  KindTally m_groups[kChangeKindCount][kListCount];
};

#endif  // TAVRINK_HOST_DIFF_CHANGE_TALLY_H_
