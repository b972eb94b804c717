// What check keeps of its findings: per list and cause the count and the
// first rows a report shows, so that memory follows the day's causes, not
// its findings. Every finding is counted; the rows beyond the kept ones
// are only in the JSON report, which is written as they are found.
#ifndef TAVRINK_HOST_CHECK_FINDING_TALLY_H_
#define TAVRINK_HOST_CHECK_FINDING_TALLY_H_

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "host/check/check_findings.h"

// The findings of one cause in one list.
struct CauseTally {
  ListKind eList = LIST_MEMBER;
  Cause eCause = CAUSE_NOT_LOADED;
  Severity eSeverity = SEVERITY_NOTE;  // the highest of its findings
  uint64_t nFindings = 0;
  uint64_t nBySeverity[SEVERITY_ERROR + 1] = {0, 0, 0};
  std::vector<Finding> vecKept;  // the first ones, in the order taken in
};

class CFindingTally {
 public:
  static constexpr size_t kKeepAll = static_cast<size_t>(-1);

  // nKept: the rows kept of each list and cause (kKeepAll: every one).
  explicit CFindingTally(size_t nKept = kKeepAll) : m_nKept(nKept) {}

  void Add(const Finding& finding);

  // Every list and cause with a finding: by cause (in the order of Cause),
  // then list.
  std::vector<const CauseTally*> Groups() const;
  // The groups of one list, by cause.
  std::vector<const CauseTally*> GroupsOf(ListKind eList) const;
  uint64_t Count(Severity eSeverity) const { return m_nBySeverity[eSeverity]; }
  uint64_t CountOf(Cause eCause) const;
  uint64_t Total() const;
  // True when a group holds more findings than it kept.
  bool Capped() const;

 private:
  size_t m_nKept;
  std::map<std::pair<int, int>, CauseTally> m_mapGroups;  // (cause, list)
  uint64_t m_nBySeverity[SEVERITY_ERROR + 1] = {0, 0, 0};
};

#endif  // TAVRINK_HOST_CHECK_FINDING_TALLY_H_
