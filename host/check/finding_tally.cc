#include "host/check/finding_tally.h"

#include <algorithm>

void CFindingTally::Add(const Finding& finding) {
  CauseTally& tally = m_mapGroups[{finding.eCause, finding.eList}];
  if (tally.nFindings == 0) {
    tally.eList = finding.eList;
    tally.eCause = finding.eCause;
    tally.eSeverity = finding.eSeverity;
  }
  tally.eSeverity = std::max(tally.eSeverity, finding.eSeverity);
  ++tally.nFindings;
  ++tally.nBySeverity[finding.eSeverity];
  ++m_nBySeverity[finding.eSeverity];
  if (tally.vecKept.size() < m_nKept) tally.vecKept.push_back(finding);
}

std::vector<const CauseTally*> CFindingTally::Groups() const {
  std::vector<const CauseTally*> vecGroups;
  for (const auto& stItem : m_mapGroups) vecGroups.push_back(&stItem.second);
  return vecGroups;
}

std::vector<const CauseTally*> CFindingTally::GroupsOf(ListKind eList) const {
  std::vector<const CauseTally*> vecGroups;
  for (const auto& stItem : m_mapGroups)
    if (stItem.second.eList == eList) vecGroups.push_back(&stItem.second);
  return vecGroups;
}

uint64_t CFindingTally::CountOf(Cause eCause) const {
  uint64_t n = 0;
  for (const auto& stItem : m_mapGroups)
    if (stItem.second.eCause == eCause) n += stItem.second.nFindings;
  return n;
}

uint64_t CFindingTally::Total() const {
  return m_nBySeverity[SEVERITY_NOTE] + m_nBySeverity[SEVERITY_WARNING] +
         m_nBySeverity[SEVERITY_ERROR];
}

bool CFindingTally::Capped() const {
  for (const auto& stItem : m_mapGroups)
    if (stItem.second.nFindings > stItem.second.vecKept.size()) return true;
  return false;
}
