/*
 * Runs a list's comparison through one of two sinks: CJudge gathers and counts, CReplay hands each
 * finding on with its severity. Both ask HeadOf where a finding belongs, so the two runs agree on
 * what is folded. Judge comes first, as it stores the heads and the comparison that the later
 * calls use.
 */
#include "host/check/compare_stream.h"

class CCompareStream::CJudge : public FindingSink {
 public:
  explicit CJudge(CCompareStream* pStream) : m_pStream(pStream) {}
  void push_back(const Finding& finding) override {
    CCompareStream& stream = *m_pStream;
    const int iHead = stream.HeadOf(finding);
    if (iHead >= 0) {
      stream.m_vecHeadFolds[iHead].Add(finding);
      return;
    }
    stream.m_stKept.Add(finding);
    // bLost adds 1 or 0, so this counts findings that name a lost record.
    stream.m_nLost += finding.bLost;
    ++stream.m_mapKept[{finding.eCause, finding.bRaised}];
  }

 private:
  CCompareStream* m_pStream;
};

namespace {

// The replaying run: severities given, the ignored left out.
class CReplay : public FindingSink {
 public:
  CReplay(const CCompareStream& stream, const std::vector<Finding>& vecHeads,
          const SeverityPolicy& policy, const CCompareStream::ReplayFn& fn)
      : m_stream(stream), m_vecHeads(vecHeads), m_policy(policy), m_fn(fn) {}
  void push_back(const Finding& finding) override {
    Finding given = finding;
    given.eSeverity =
        m_policy.Of(finding.eList, finding.eCause, finding.bRaised);
    // Dropped without counting: JudgeVerdict has already added these to mapIgnored from
    // KeptByCause.
    if (given.eSeverity == SEVERITY_IGNORE) return;
    const int iHead = m_stream.HeadOf(finding);
    if (iHead < 0) {
      m_fn(given, nullptr);
      return;
    }
    Finding head = m_vecHeads[iHead];
    // m_vecHeads keeps the heads as Judge got them; the verdict sets severities on the report's
    // copies only.
    head.eSeverity = m_policy.Of(head.eList, head.eCause, head.bRaised);
    m_fn(given, &head);
  }

 private:
  const CCompareStream& m_stream;
  const std::vector<Finding>& m_vecHeads;
  const SeverityPolicy& m_policy;
  const CCompareStream::ReplayFn& m_fn;
};

}  // namespace

void CCompareStream::Judge(std::vector<Finding> vecHeads, CompareFn fnCompare) {
  m_bRan = true;
  m_vecHeads = std::move(vecHeads);
  // One fold for each head, at the same index, made before the run because CJudge adds to them by
  // index.
  m_vecHeadFolds.assign(m_vecHeads.size(), CFold());
  m_fnCompare = std::move(fnCompare);
  CJudge judge(this);
  m_fnCompare(&judge);
}

void CCompareStream::FoldHeads(size_t nFrom, std::vector<Finding>* pFindings) {
  // A line's own cause takes its line's findings; a cause of the whole
  // file takes all of them.
  for (int iPass = 0; iPass < 2; ++iPass)
    for (size_t i = 0; i < m_vecHeads.size(); ++i)
      if ((m_vecHeads[i].iLine > 0) == (iPass == 0))
        FoldFindings(m_vecHeads[i].eList, nFrom, m_vecHeads[i].iLine,
                     &m_vecHeads[i], pFindings, &m_vecHeadFolds[i]);
  pFindings->insert(pFindings->end(), m_vecHeads.begin(), m_vecHeads.end());
}

void CCompareStream::FoldAll(Finding* pHead, std::vector<Finding>* pFindings) {
  FoldFindings(pHead->eList, 0, 0, pHead, pFindings, &m_stKept);
  m_bFolded = true;
}

void CCompareStream::Replay(const SeverityPolicy& policy,
                            const ReplayFn& fnReplay) const {
  if (!Streams()) return;
  CReplay replay(*this, m_vecHeads, policy, fnReplay);
  // Whatever the stored comparison refers to must still be alive and unchanged here.
  m_fnCompare(&replay);
}

int CCompareStream::HeadOf(const Finding& finding) const {
  for (int iPass = 0; iPass < 2; ++iPass)
    for (size_t i = 0; i < m_vecHeads.size(); ++i)
      if ((m_vecHeads[i].iLine > 0) == (iPass == 0) &&
          CFold::Folds(m_vecHeads[i], finding))
        return static_cast<int>(i);
  return -1;
}
