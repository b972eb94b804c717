// The meeting of two days' records by key, and --max-change's judgement,
// where the day pairs of the program's tests do not reach: keys sent more
// than once before, lists empty on a day, a share exactly at the limit.
#include "host/diff/list_changes.h"

#include <gtest/gtest.h>

#include "host/diff/change_limits.h"

namespace {

SentRecord Investor(const std::string& strId, const std::string& strName) {
  return {strId, "01", strName, "100001"};
}

// The changes in the order DiffList hands them over.
struct ChangeList : ChangeSink {
  std::vector<Change> vecChanges;
  void push_back(Change change) override {
    vecChanges.push_back(std::move(change));
  }
};

std::vector<std::string> Kinds(const std::vector<Change>& vecChanges) {
  std::vector<std::string> vecKinds;
  for (const Change& change : vecChanges)
    vecKinds.push_back(std::string(ChangeKindName(change.eKind)) + " " +
                       change.strKey + " " +
                       std::to_string(change.nOccurrence));
  return vecKinds;
}

TEST(RecordDiff, KeysSentMoreThanOnceMeetInOrderOfSending) {
  struct Case {
    const char* pName;
    SentList vecBefore, vecAfter;
    std::vector<std::string> vecChanges;
    uint64_t nAdded, nRemoved, nChanged, nDuplicates;
  } cases[] = {
      {"the second of two gone",
       {Investor("A1", "x"), Investor("A1", "y")},
       {Investor("A1", "x")},
       {"duplicate A1 0", "removed A1 2"},
       0,
       1,
       0,
       1},
      {"a key sent twice, gone",
       {Investor("A1", "x"), Investor("A2", "z"), Investor("A1", "y")},
       {Investor("A2", "z")},
       {"duplicate A1 0", "removed A1 1", "removed A1 2"},
       0,
       2,
       0,
       1},
      {"twice on both days, the second changed",
       {Investor("A1", "x"), Investor("A1", "y")},
       {Investor("A1", "x"), Investor("A1", "w")},
       {"duplicate A1 0", "changed A1 2"},
       0,
       0,
       1,
       1},
  };
  for (const Case& c : cases) {
    ChangeList changes;
    const ListDiff diff =
        DiffList(LIST_INVESTOR, c.vecBefore, c.vecAfter, &changes);
    EXPECT_EQ(Kinds(changes.vecChanges), c.vecChanges) << c.pName;
    EXPECT_EQ(diff.nAdded, c.nAdded) << c.pName;
    EXPECT_EQ(diff.nRemoved, c.nRemoved) << c.pName;
    EXPECT_EQ(diff.nChanged, c.nChanged) << c.pName;
    EXPECT_EQ(diff.nDuplicates, c.nDuplicates) << c.pName;
  }
}

TEST(RecordDiff, MaxChangeJudgesEachListAgainstTheDayBefore) {
  struct Case {
    const char* pName;
    uint64_t nBefore, nAfter, nAdded, nRemoved, nChanged;
    double dMaxChange;
    size_t nFailures;
  } cases[] = {
      {"exactly at the limit", 200, 200, 0, 0, 20, 10, 0},
      {"just past it", 200, 200, 1, 1, 19, 10, 1},
      {"shrunk past it, which is removed past it too", 10, 4, 0, 6, 0, 50, 2},
      {"nothing the day before, something now", 0, 3, 3, 0, 0, 100, 1},
      {"nothing on either day", 0, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    DiffReport report;
    ListDiff& diff = report.lists[LIST_TRADER];
    diff.nBefore = c.nBefore;
    diff.nAfter = c.nAfter;
    diff.nAdded = c.nAdded;
    diff.nRemoved = c.nRemoved;
    diff.nChanged = c.nChanged;
    JudgeMaxChange(c.dMaxChange, &report);
    EXPECT_EQ(report.vecFailures.size(), c.nFailures) << c.pName;
    EXPECT_EQ(report.bAccepted, c.nFailures == 0) << c.pName;
  }
  ListDiff fresh;
  fresh.nAfter = fresh.nAdded = 3;
  double dPercent = 1;
  EXPECT_FALSE(ChangePercent(fresh, &dPercent));  // no share of nothing
}

}  // namespace
