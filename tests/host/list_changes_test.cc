// The meeting of two days' records by key, and --max-change's judgement,
// where the day pairs of the program's tests do not reach: keys sent more
// than once before, lists empty on a day, a share exactly at the limit.
#include "host/diff/list_changes.h"

#include <gtest/gtest.h>

#include "host/diff/change_limits.h"
#include "host/diff/max_change.h"

namespace {

// Only id and name vary, so a record that counts as changed below differs in its name alone.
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

// Flattens a change to text such as "removed A1 2", so one comparison covers kind, key, occurrence
// and the order of the list.
std::vector<std::string> Kinds(const std::vector<Change>& vecChanges) {
  std::vector<std::string> vecKinds;
  for (const Change& change : vecChanges)
    vecKinds.push_back(std::string(ChangeKindName(change.eKind)) + " " +
                       change.strKey + " " +
                       std::to_string(change.nOccurrence));
  return vecKinds;
}

// Occurrences count per key from 1: in the second case the A1 records are 1 and 2 although A2
// stands between them. A record meets the one of the same occurrence on the other day. A repeated
// key is reported once, as occurrence 0 ahead of its other changes, even when both days repeat it.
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
    ChangeLimits limits;
    limits.Put(ChangeLimits::kEveryList, LIMIT_TOTAL, c.dMaxChange,
               FROM_COMMAND_LINE);
    JudgeMaxChange(limits, &report);
    EXPECT_EQ(report.vecFailures.size(), c.nFailures) << c.pName;
    EXPECT_EQ(report.bAccepted, c.nFailures == 0) << c.pName;
  }
  ListDiff fresh;
  fresh.nAfter = fresh.nAdded = 3;
  double dPercent = 1;
  EXPECT_FALSE(ChangePercent(fresh, &dPercent));  // no share of nothing
}

// Limits by list and kind: the most specific one that is set judges each
// kind of a list's change, and the kinds left to a total count together.
TEST(RecordDiff, TheMostSpecificLimitJudgesEachKind) {
  // The investors of a day: 36 the day before, 2 added; 3 changed, their
  // short names twice and an agency once.
  ListDiff investors;
  investors.nBefore = 36;
  investors.nAfter = 38;
  investors.nAdded = 2;
  investors.nChanged = 3;
  investors.vecFieldChanges = {0, 0, 2, 1};
  const FieldFact* pFields = ListFactOf(LIST_INVESTOR).pFields;
  const std::string strMoved = std::string("; fields changed most: ") +
                               pFields[2].pName + " 2, " + pFields[3].pName +
                               " 1";
  struct Case {
    const char* pName;
    std::vector<const char*> vecLimits;
    std::vector<std::string> vecFailures;  // each failure begins so
  } cases[] = {
      {"a bare limit lumps every kind",
       {"5"},
       {std::string("5 records added, removed or changed (13.89% of 36), more "
                    "than --max-change 5%") +
        strMoved}},
      {"the list's own added over the bare",
       {"5", "investor:added=10"},
       {std::string("3 records removed or changed (8.33% of 36), more than "
                    "--max-change 5%") +
        strMoved}},
      {"a list's total over every list's kind", {"added=1", "investor:20"}, {}},
      {"every list's kind over the bare total",
       {"20", "changed=5"},
       {std::string("3 records changed (8.33% of 36), more than --max-change "
                    "changed=5%") +
        strMoved}},
      {"another list's limit judges nothing here", {"trader:0"}, {}},
      {"each kind alone",
       {"added=5", "removed=0", "changed=10"},
       {"2 records added (5.56% of 36), more than --max-change added=5%"}},
      {"the later of one source wins",
       {"investor:added=1", "investor:added=6"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pName);
    ChangeLimits limits;
    std::string strError;
    for (const char* pItem : c.vecLimits)
      ASSERT_TRUE(
          limits.Set(pItem, FROM_COMMAND_LINE, "--max-change", &strError))
          << strError;
    std::vector<std::string> vecFailures;
    JudgeListChange(LIST_INVESTOR, investors, limits, &vecFailures);
    ASSERT_EQ(vecFailures.size(), c.vecFailures.size())
        << (vecFailures.empty() ? "" : vecFailures[0]);
    for (size_t i = 0; i < vecFailures.size(); ++i)
      EXPECT_EQ(vecFailures[i], c.vecFailures[i]);
  }
}

TEST(RecordDiff, ChangeLimitsRefuseWhatTheyDoNotKnow) {
  for (const char* pItem :
       {"", "-5", "five", "5%", "investors:5", "investor:grown=5", "total=5",
        "investor:", "added=", "member:added=1e3"}) {
    ChangeLimits limits;
    std::string strError;
    EXPECT_FALSE(
        limits.Set(pItem, FROM_COMMAND_LINE, "--max-change", &strError))
        << pItem;
    EXPECT_NE(strError.find("write [LIST:][KIND=]PCT"), std::string::npos)
        << strError;
  }
  // The command line's limit stands over the policy file's, whichever is
  // read first.
  ChangeLimits limits;
  limits.Put(LIST_TRADER, LIMIT_REMOVED, 50, FROM_COMMAND_LINE);
  limits.Put(LIST_TRADER, LIMIT_REMOVED, 5, FROM_POLICY_FILE);
  int iScope = 0;
  LimitKind eFound = LIMIT_TOTAL;
  const ChangeLimits::Entry* pLimit =
      limits.For(LIST_TRADER, LIMIT_REMOVED, &iScope, &eFound);
  ASSERT_NE(pLimit, nullptr);
  EXPECT_EQ(pLimit->dPercent, 50);
  EXPECT_EQ(pLimit->eFrom, FROM_COMMAND_LINE);
  EXPECT_EQ(limits.For(LIST_MEMBER, LIMIT_REMOVED, &iScope, &eFound), nullptr);
}

}  // namespace
