#include "host/diff/list_changes.h"

#include <unordered_map>

#include "host/records/record_view.h"

namespace {

// The positions of each key's records, in order of sending.
typedef std::unordered_map<std::string, std::vector<size_t>> KeyIndex;

KeyIndex IndexByKey(const std::vector<SentRecord>& vecRecords, int iIdField) {
  KeyIndex index;
  index.reserve(vecRecords.size());
  for (size_t i = 0; i < vecRecords.size(); ++i)
    index[vecRecords[i][iIdField]].push_back(i);
  return index;
}

std::vector<std::string> Shown(const SentRecord& record) {
  std::vector<std::string> vecValues;
  vecValues.reserve(record.size());
  for (const std::string& strValue : record.Values())
    vecValues.push_back(ShowGbk(strValue).strUtf8);
  return vecValues;
}

class CListDiffer {
 public:
  CListDiffer(ListKind eKind, const std::vector<SentRecord>& vecBefore,
              const std::vector<SentRecord>& vecAfter, ChangeSink* pChanges)
      : m_eKind(eKind),
        m_vecBefore(vecBefore),
        m_vecAfter(vecAfter),
        m_pChanges(pChanges) {}

  // Meets every occurrence of strKey on the two days.
  void DiffKey(const std::string& strKey, const std::vector<size_t>* pBefore,
               const std::vector<size_t>* pAfter) {
    static const std::vector<size_t> kNone;
    const std::vector<size_t>& vecB = pBefore != nullptr ? *pBefore : kNone;
    const std::vector<size_t>& vecA = pAfter != nullptr ? *pAfter : kNone;
    const bool bDuplicate = vecB.size() > 1 || vecA.size() > 1;
    const std::string strShownKey = ShowGbk(strKey).strUtf8;
    if (bDuplicate) {
      ++m_diff.nDuplicates;
      Change change = Make(CHANGE_DUPLICATE, strShownKey, 0);
      change.nBeforeCount = vecB.size();
      change.nAfterCount = vecA.size();
      m_pChanges->push_back(std::move(change));
    }
    const size_t nPairs = std::max(vecB.size(), vecA.size());
    for (size_t k = 0; k < nPairs; ++k) {
      const uint64_t nOccurrence = bDuplicate ? k + 1 : 0;
      if (k >= vecB.size()) {
        ++m_diff.nAdded;
        Change change = Make(CHANGE_ADDED, strShownKey, nOccurrence);
        change.vecRecord = Shown(m_vecAfter[vecA[k]]);
        m_pChanges->push_back(std::move(change));
      } else if (k >= vecA.size()) {
        ++m_diff.nRemoved;
        Change change = Make(CHANGE_REMOVED, strShownKey, nOccurrence);
        change.vecRecord = Shown(m_vecBefore[vecB[k]]);
        m_pChanges->push_back(std::move(change));
      } else {
        DiffFields(strShownKey, nOccurrence, m_vecBefore[vecB[k]],
                   m_vecAfter[vecA[k]]);
      }
    }
  }

  ListDiff& Result() { return m_diff; }

 private:
  Change Make(ChangeKind eKind, const std::string& strKey,
              uint64_t nOccurrence) const {
    Change change;
    change.eList = m_eKind;
    change.eKind = eKind;
    change.strKey = strKey;
    change.nOccurrence = nOccurrence;
    return change;
  }

  void DiffFields(const std::string& strKey, uint64_t nOccurrence,
                  const SentRecord& before, const SentRecord& after) {
    bool bChanged = false;
    const std::vector<std::string> vecBefore = before.Values();
    const std::vector<std::string> vecAfter = after.Values();
    for (size_t i = 0; i < vecBefore.size() && i < vecAfter.size(); ++i) {
      if (vecBefore[i] == vecAfter[i]) continue;
      bChanged = true;
      Change change = Make(CHANGE_CHANGED, strKey, nOccurrence);
      change.iField = static_cast<int>(i);
      change.strBefore = ShowGbk(vecBefore[i]).strUtf8;
      change.strAfter = ShowGbk(vecAfter[i]).strUtf8;
      m_pChanges->push_back(std::move(change));
    }
    m_diff.nChanged += bChanged;
  }

  ListKind m_eKind;
  const std::vector<SentRecord>& m_vecBefore;
  const std::vector<SentRecord>& m_vecAfter;
  ChangeSink* m_pChanges;
  ListDiff m_diff;
};

}  // namespace

const char* ChangeKindName(ChangeKind eKind) {
  switch (eKind) {
    case CHANGE_ADDED:
      return "added";
    case CHANGE_REMOVED:
      return "removed";
    case CHANGE_CHANGED:
      return "changed";
    case CHANGE_DUPLICATE:
    default:
      return "duplicate";
  }
}

ListDiff DiffList(ListKind eKind, const std::vector<SentRecord>& vecBefore,
                  const std::vector<SentRecord>& vecAfter,
                  ChangeSink* pChanges) {
  const int iIdField = ListFactOf(eKind).iIdField;
  const KeyIndex before = IndexByKey(vecBefore, iIdField);
  const KeyIndex after = IndexByKey(vecAfter, iIdField);
  CListDiffer differ(eKind, vecBefore, vecAfter, pChanges);
  for (const SentRecord& record : vecAfter) {
    const std::string& strKey = record[iIdField];
    const std::vector<size_t>& vecA = after.at(strKey);
    if (&record != &vecAfter[vecA.front()]) continue;  // met at its first
    auto itBefore = before.find(strKey);
    differ.DiffKey(
        strKey, itBefore == before.end() ? nullptr : &itBefore->second, &vecA);
  }
  for (const SentRecord& record : vecBefore) {
    const std::string& strKey = record[iIdField];
    if (after.count(strKey) != 0) continue;
    const std::vector<size_t>& vecB = before.at(strKey);
    if (&record != &vecBefore[vecB.front()]) continue;
    differ.DiffKey(strKey, &vecB, nullptr);
  }
  ListDiff& diff = differ.Result();
  diff.nBefore = vecBefore.size();
  diff.nAfter = vecAfter.size();
  return diff;
}
