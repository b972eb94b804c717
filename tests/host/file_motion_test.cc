// What check makes of files in motion or at rest too long, in-process: an
// open last line found as the module finds it, the watch of files that
// change, and the stale-file rules.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "host/check/settle_files.h"
#include "host/check/stale_rules.h"
#include "host/day_files/file_facts.h"
#include "host/day_files/roster_reading.h"

namespace {

std::string TempFile(const std::string& strName, const std::string& strBytes) {
  const std::string strPath = ::testing::TempDir() + strName;
  FILE* pFile = fopen(strPath.c_str(), "wb");
  if (pFile != nullptr) {
    fwrite(strBytes.data(), 1, strBytes.size(), pFile);
    fclose(pFile);
  }
  return strPath;
}

struct OpenCase {
  const char* pName;
  std::string strBytes;
  uint64_t nOpen;  // records when the last has no line feed after it
};

// The module holds a last line only when a record stands after the last
// line feed: a trailing CR alone, or an empty last piece, is no record.
const OpenCase kOpenCases[] = {
    {"empty", "", 0},
    {"one_open", "I1", 1},
    {"ended_lf", "I1\nI2\n", 0},
    {"ended_crlf", "I1\r\nI2\r\n", 0},
    {"open_after_two", "I1\nI2\nI3", 3},
    {"open_with_cr", "I1\r\nI2\r", 2},
    {"cr_only_after_last_lf", "I1\n\r", 0},
    {"two_crs_after_last_lf", "I1\n\r\r", 2},
    {"blank_lines_between", "I1\n\n\r\nI2", 2},
    {"only_line_feeds", "\n\n", 0},
};

TEST(OpenLastLine, AsTheModuleHoldsIt) {
  for (const OpenCase& c : kOpenCases) {
    SCOPED_TRACE(c.pName);
    EXPECT_EQ(OpenLastLine(c.strBytes, ReadRosterLines(c.strBytes)), c.nOpen);
    EXPECT_EQ(OpenLastLineOfFile(TempFile("open_last_line.tsv", c.strBytes)),
              c.nOpen);
  }
  // A line longer than one piece of the reading.
  const std::string strLong = "I1\n" + std::string(200000, 'x');
  EXPECT_EQ(OpenLastLineOfFile(TempFile("open_last_line.tsv", strLong)), 2u);
  EXPECT_EQ(OpenLastLineOfFile(::testing::TempDir() + "no_such_file.tsv"), 0u);
}

struct AgeCase {
  const char* pName;
  int64_t nAgeMillis;
  double dMaxAge;
  bool bFinding;
};

const AgeCase kAgeCases[] = {
    {"last_evening", 15 * 3600000LL, 22, false},
    {"yesterday_morning", 24 * 3600000LL, 22, true},
    {"just_at_the_limit", 22 * 3600000LL, 22, false},
    {"limit_off", 240 * 3600000LL, 0, false},
    {"ahead_of_the_clock", -60000, 22, false},
};

TEST(StaleRules, Age) {
  for (const AgeCase& c : kAgeCases) {
    SCOPED_TRACE(c.pName);
    Finding finding;
    ASSERT_EQ(JudgeAge(LIST_TRADER, "2020-11-04T08:30:00", c.nAgeMillis,
                       c.dMaxAge, &finding),
              c.bFinding);
    if (!c.bFinding) continue;
    EXPECT_EQ(finding.eCause, CAUSE_STALE_FILE);
    EXPECT_EQ(CauseSeverity(finding.eCause), SEVERITY_WARNING);
    EXPECT_NE(finding.strDetail.find("modified 2020-11-04T08:30:00, 24.0 hours "
                                     "ago"),
              std::string::npos)
        << finding.strDetail;
  }
}

DayList ListAt(const std::string& strPath) {
  DayList list;
  list.bConfigured = true;
  list.strResolved = strPath;
  list.stFile = StatFileFacts(strPath);
  return list;
}

TEST(StaleRules, SameBytesAsTheDayBefore) {
  const std::string strBefore = TempFile("before.tsv", "T1\tA\tB\r\n");
  const std::string strSame = TempFile("today_same.tsv", "T1\tA\tB\r\n");
  const std::string strOther = TempFile("today_other.tsv", "T2\tA\tB\r\n");
  struct {
    const char* pName;
    ListKind eKind;
    std::string strToday;
    bool bFinding;
    Cause eCause;
  } const cases[] = {
      {"trader_copy", LIST_TRADER, strSame, true, CAUSE_SAME_AS_BEFORE},
      {"member_copy", LIST_MEMBER, strSame, true, CAUSE_MEMBERS_SAME_AS_BEFORE},
      {"same_path", LIST_TRADER, strBefore, false, CAUSE_SAME_AS_BEFORE},
      {"other_bytes", LIST_TRADER, strOther, false, CAUSE_SAME_AS_BEFORE},
      {"no_file", LIST_TRADER, ::testing::TempDir() + "none.tsv", false,
       CAUSE_SAME_AS_BEFORE},
  };
  EXPECT_LT(CauseSeverity(CAUSE_MEMBERS_SAME_AS_BEFORE),
            CauseSeverity(CAUSE_SAME_AS_BEFORE));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pName);
    Finding finding;
    ASSERT_EQ(JudgeSameAsBefore(c.eKind, ListAt(c.strToday), ListAt(strBefore),
                                &finding),
              c.bFinding);
    if (!c.bFinding) continue;
    EXPECT_EQ(finding.eCause, c.eCause);
    EXPECT_NE(finding.strDetail.find("before.tsv (modified "),
              std::string::npos)
        << finding.strDetail;
  }
}

TEST(FileWatch, StillAndMoving) {
  const std::string strPath = TempFile("watched.tsv", "T1\r\n");
  DayList lists[kListCount];
  lists[LIST_TRADER] = ListAt(strPath);
  {
    CFileWatch watch(0.2, 10);
    watch.Start(lists);
    bool bMoved = true;
    EXPECT_TRUE(watch.Settle(&bMoved));
    EXPECT_FALSE(bMoved);
  }
  {
    // Changed after the reading began: the watch sees the move, then the
    // file at rest; a second look finds it still at once.
    CFileWatch watch(0.2, 10);
    watch.Start(lists);
    TempFile("watched.tsv", "T1\r\nT2\r\n");
    bool bMoved = false;
    EXPECT_TRUE(watch.Settle(&bMoved));
    EXPECT_TRUE(bMoved);
    EXPECT_TRUE(watch.Settle(&bMoved));
    EXPECT_FALSE(bMoved);
    std::vector<Finding> vecFindings;
    watch.AddUnsettled(&vecFindings);
    EXPECT_TRUE(vecFindings.empty());
  }
  {
    // Still moving at the deadline: an error that names the options.
    CFileWatch watch(5, 0.3);
    watch.Start(lists);
    TempFile("watched.tsv", "T1\r\n");
    bool bMoved = false;
    EXPECT_FALSE(watch.Settle(&bMoved));
    EXPECT_TRUE(bMoved);
    std::vector<Finding> vecFindings;
    watch.AddUnsettled(&vecFindings);
    ASSERT_EQ(vecFindings.size(), 1u);
    EXPECT_EQ(vecFindings[0].eList, LIST_TRADER);
    EXPECT_EQ(vecFindings[0].eCause, CAUSE_CHANGED_DURING_CHECK);
    EXPECT_NE(vecFindings[0].strDetail.find("--wait 0.3 seconds (--settle 5)"),
              std::string::npos);
  }
}

}  // namespace
