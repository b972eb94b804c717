/*
 * Compares two days' lists of sent records by their ID field. A sorted index of positions for each
 * day finds the records of a key; the differ then pairs them in order of sending and hands each
 * difference to the sink as it is found, keeping only counts itself. Keys of the day after come
 * first, in their order there, followed by the keys that only the day before has. With A, B before
 * and B, C after, the sink hears of B's changed fields, then C added, then A removed.
 */
#include "host/diff/list_changes.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "host/records/shown_text.h"

namespace {

// The records' positions by key, each key's in order of sending: four
// bytes a record, where a map of the keys would take some hundred.
class CKeyIndex {
 public:
  // Keeps a reference, so the list must outlive the index and stay unchanged. Positions are stored
  // in 32 bits.
  CKeyIndex(const SentList& vecRecords, int iIdField)
      : m_vecRecords(vecRecords), m_iIdField(iIdField) {
    m_vecOrder.resize(vecRecords.size());
    for (size_t i = 0; i < vecRecords.size(); ++i)
      m_vecOrder[i] = static_cast<uint32_t>(i);
    // Stability is what keeps the records of one key in order of sending, as the positions start
    // out ascending. Keys A, B, A give the order 0, 2, 1.
    std::stable_sort(
        m_vecOrder.begin(), m_vecOrder.end(),
        [this](uint32_t a, uint32_t b) { return Key(a) < Key(b); });
  }

  std::string_view Key(size_t i) const {
    return m_vecRecords.Value(i, m_iIdField);
  }

  // The positions of the records of key, in order of sending.
  std::vector<size_t> Find(std::string_view key) const {
    // Finds the first position of the key by binary search, then takes its neighbours while the
    // key is equal. An unknown key gives an empty vector.
    auto it = std::lower_bound(
        m_vecOrder.begin(), m_vecOrder.end(), key,
        [this](uint32_t a, std::string_view k) { return Key(a) < k; });
    std::vector<size_t> vecFound;
    for (; it != m_vecOrder.end() && Key(*it) == key; ++it)
      vecFound.push_back(*it);
    return vecFound;
  }

 private:
  const SentList& m_vecRecords;
  int m_iIdField;
  std::vector<uint32_t> m_vecOrder;  // positions, sorted by key
};

std::vector<std::string> Shown(const SentRecord& record) {
  std::vector<std::string> vecValues;
  vecValues.reserve(record.size());
  for (const std::string& strValue : record.Values())
    vecValues.push_back(ShowGbk(strValue).strUtf8);
  return vecValues;
}

class CListDiffer {
 public:
  CListDiffer(ListKind eKind, const SentList& vecBefore,
              const SentList& vecAfter, ChangeSink* pChanges)
      : m_eKind(eKind),
        m_vecBefore(vecBefore),
        m_vecAfter(vecAfter),
        m_pChanges(pChanges) {}

  // Meets every occurrence of strKey on the two days.
  void DiffKey(const std::string& strKey, const std::vector<size_t>* pBefore,
               const std::vector<size_t>* pAfter) {
    // Stands in for a null argument, so that a key missing on one day is simply a key with no
    // records there.
    static const std::vector<size_t> kNone;
    const std::vector<size_t>& vecB = pBefore != nullptr ? *pBefore : kNone;
    const std::vector<size_t>& vecA = pAfter != nullptr ? *pAfter : kNone;
    const bool bDuplicate = vecB.size() > 1 || vecA.size() > 1;
    const std::string strShownKey = ShowGbk(strKey).strUtf8;
    // Reported once per key and ahead of its records, even when the two days agree on them. It
    // carries occurrence 0; the records that follow are numbered from 1.
    if (bDuplicate) {
      ++m_diff.nDuplicates;
      Change change = Make(CHANGE_DUPLICATE, strShownKey, 0);
      change.nBeforeCount = vecB.size();
      change.nAfterCount = vecA.size();
      m_pChanges->push_back(std::move(change));
    }
    // The k-th record of one day meets the k-th of the other. With 2 before and 3 after, two pairs
    // are compared field by field and the third record is added as occurrence 3.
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
      // Compares the bytes as sent; the conversion to UTF-8 below is for display, so values that
      // differ only in their bytes still count as changed.
      if (vecBefore[i] == vecAfter[i]) continue;
      bChanged = true;
      // Grows only as far as the highest field changed, so its size may be less than the number of
      // fields; a reader must go by the size.
      if (m_diff.vecFieldChanges.size() <= i)
        m_diff.vecFieldChanges.resize(i + 1);
      ++m_diff.vecFieldChanges[i];
      Change change = Make(CHANGE_CHANGED, strKey, nOccurrence);
      change.iField = static_cast<int>(i);
      change.strBefore = ShowGbk(vecBefore[i]).strUtf8;
      change.strAfter = ShowGbk(vecAfter[i]).strUtf8;
      m_pChanges->push_back(std::move(change));
    }
    // Counts the record once however many fields moved: three changed fields send three changes
    // and add 1 here.
    m_diff.nChanged += bChanged;
  }

  ListKind m_eKind;
  const SentList& m_vecBefore;
  const SentList& m_vecAfter;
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

ListDiff DiffList(ListKind eKind, const SentList& vecBefore,
                  const SentList& vecAfter, ChangeSink* pChanges) {
  const int iIdField = ListFactOf(eKind).iIdField;
  const CKeyIndex before(vecBefore, iIdField);
  const CKeyIndex after(vecAfter, iIdField);
  CListDiffer differ(eKind, vecBefore, vecAfter, pChanges);
  for (size_t i = 0; i < vecAfter.size(); ++i) {
    const std::string_view key = after.Key(i);
    const std::vector<size_t> vecA = after.Find(key);
    // A repeated key is handled at its first record, where DiffKey takes all of them. Find cannot
    // be empty here, since the key comes from this very list.
    if (vecA.front() != i) continue;  // met at its first
    const std::vector<size_t> vecB = before.Find(key);
    differ.DiffKey(std::string(key), vecB.empty() ? nullptr : &vecB, &vecA);
  }
  for (size_t i = 0; i < vecBefore.size(); ++i) {
    const std::string_view key = before.Key(i);
    // Keys that the day after also has were met in the loop above, surplus records of the day
    // before included. What remains are keys gone altogether, each taken once at its first record.
    if (!after.Find(key).empty()) continue;
    const std::vector<size_t> vecB = before.Find(key);
    if (vecB.front() != i) continue;
    differ.DiffKey(std::string(key), &vecB, nullptr);
  }
  ListDiff& diff = differ.Result();
  // The differ does not know the list sizes, so they are set here, and the percentages of the
  // change limits are taken from them.
  diff.nBefore = vecBefore.size();
  diff.nAfter = vecAfter.size();
  return diff;
}
