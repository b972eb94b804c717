/*
 * Counts changes by kind and list, and keeps copies of the first ones up to a limit.
 */
#include "host/diff/change_tally.h"

void CChangeTally::Add(const Change& change) {
  KindTally& tally = m_groups[change.eKind][change.eList];
  ++tally.nChanges;
  // The count is already raised, so it includes unkept changes.
  if (tally.vecKept.size() >= m_nKept) return;
  tally.vecKept.push_back(change);
  tally.bOccurrences = tally.bOccurrences || change.nOccurrence > 0;
}

uint64_t CChangeTally::Total() const {
  uint64_t n = 0;
  for (const auto& kind : m_groups)
    for (const KindTally& tally : kind) n += tally.nChanges;
  return n;
}
