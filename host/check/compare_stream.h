// One list's record comparison, streamed. A day's findings can outnumber
// its records many times, so they are not kept: the comparison runs once
// while the day is judged, for what the verdict needs of them (what folds
// under the file's own findings, the records they name lost, the count of
// each cause), and again while the findings are streamed, when each goes
// out in its place.
#ifndef TAVRINK_HOST_CHECK_COMPARE_STREAM_H_
#define TAVRINK_HOST_CHECK_COMPARE_STREAM_H_

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "host/check/check_findings.h"
#include "host/check/file_rules.h"

class CCompareStream {
 public:
  // Runs the comparison, handing its findings to the sink.
  typedef std::function<void(FindingSink*)> CompareFn;
  // Where a finding goes as the comparison runs again: with its severity;
  // pHead is the file's finding it folds under, or null.
  typedef std::function<void(const Finding& finding, const Finding* pHead)>
      ReplayFn;

  // The judging run: each finding that folds under one of vecHeads (the
  // file's own findings; a line's first, then those of the whole file) is
  // gathered under it, the others are counted.
  void Judge(std::vector<Finding> vecHeads, CompareFn fnCompare);

  // Folds the day's own findings of the heads' list from nFrom on under
  // the heads too, names in each head what it took, comparison findings
  // included, and appends the heads to *pFindings. What it took is kept
  // (FoldedKept), for the report that lists every finding.
  void FoldHeads(size_t nFrom, std::vector<Finding>* pFindings);
  // The day's own findings FoldHeads took, each with the head it folds
  // under; a few per list (those of a whole list), not the comparison's.
  const std::vector<std::pair<Finding, Finding>>& FoldedKept() const {
    return m_vecFoldedKept;
  }

  // Folds every finding of *pHead's list, those of *pFindings and every
  // one of the comparison, under *pHead: the list was read at two versions,
  // and its findings would judge a mixture.
  void FoldAll(Finding* pHead, std::vector<Finding>* pFindings);

  // True when the comparison's findings are in the day's: it ran and its
  // list did not fold whole.
  bool Streams() const { return m_bRan && !m_bFolded; }
  // Records that findings not folded under a head name lost.
  uint64_t Lost() const { return m_nLost; }
  // Findings not folded under a head, by cause and bRaised.
  const std::map<std::pair<int, bool>, uint64_t>& KeptByCause() const {
    return m_mapKept;
  }

  // The run again, when Streams(): each finding with the severity the
  // policy gives it, unless ignored, to fnReplay in the comparison's order.
  void Replay(const SeverityPolicy& policy, const ReplayFn& fnReplay) const;

  // The head a finding folds under: line heads first, then those of the
  // whole file; -1 for none.
  int HeadOf(const Finding& finding) const;

 private:
  class CJudge;

  bool m_bRan = false;
  bool m_bFolded = false;
  std::vector<Finding> m_vecHeads;
  std::vector<CFold> m_vecHeadFolds;
  CFold m_stKept;  // what does not fold under a head
  std::vector<std::pair<Finding, Finding>> m_vecFoldedKept;  // (finding, head)
  uint64_t m_nLost = 0;
  uint64_t m_nFound = 0;  // findings of the judging run, folded or not
  std::map<std::pair<int, bool>, uint64_t> m_mapKept;
  CompareFn m_fnCompare;
};

#endif  // TAVRINK_HOST_CHECK_COMPARE_STREAM_H_
