// The rules of check that a day's files cannot show: a pass that does not
// end or throws, a file that changes between the program's reading and the
// module's, records lost that no other finding explains.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/check/check_compare.h"
#include "host/check/file_rules.h"
#include "host/check/pass_rules.h"

namespace {

// One row of the pass table: the leading fields fill a PassResult and the last three hold the
// verdict. eList and pDetailHas are compared only where bFinding is true.
struct PassCase {
  const char* pName;
  bool bComplete;
  const char* pException;
  int nMembersSent;
  int nInvestorsSent;
  bool bFinding;
  ListKind eList;
  const char* pDetailHas;
};

// The list named follows what had been sent: 3 members and 0 investors give the member list, 3 and
// 2 the investor list, and nothing sent the member list again. In the last row the pass is
// complete, yet the exception alone makes a finding.
const PassCase kPassCases[] = {
    {"ended", true, "", 3, 2, false, LIST_MEMBER, ""},
    {"not_ended", false, "", 3, 0, true, LIST_MEMBER, "within 70 timer calls"},
    {"not_ended_in_investors", false, "", 3, 2, true, LIST_INVESTOR,
     "did not end"},
    {"threw_at_time_call", false, "TimeCall threw: bad_alloc", 0, 0, true,
     LIST_MEMBER, "TimeCall threw: bad_alloc"},
    {"threw_at_release", true, "ReleaseHQScan threw an exception", 3, 2, true,
     LIST_INVESTOR, "ReleaseHQScan"},
};

TEST(CheckPassRule, PassNotEnded) {
  for (const PassCase& c : kPassCases) {
    SCOPED_TRACE(c.pName);
    PassResult pass;
    pass.bComplete = c.bComplete;
    pass.strException = c.pException;
    for (int i = 0; i < c.nMembersSent; ++i)
      pass.vecSent[LIST_MEMBER].push_back(SentRecord{"1", "", ""});
    for (int i = 0; i < c.nInvestorsSent; ++i)
      pass.vecSent[LIST_INVESTOR].push_back(SentRecord{"1", "", "", ""});
    Finding finding;
    ASSERT_EQ(JudgePass(pass, 70, &finding), c.bFinding);
    if (!c.bFinding) continue;
    EXPECT_EQ(finding.eCause, CAUSE_PASS_NOT_ENDED);
    EXPECT_EQ(finding.eList, c.eList);
    EXPECT_NE(finding.strDetail.find(c.pDetailHas), std::string::npos)
        << finding.strDetail;
  }
}

// Builds the facts of one look at the file. bRead follows bExists, so these rows hold no file that
// exists but could not be read.
FileFacts Facts(bool bExists, uint64_t nSize, const char* pModified,
                const char* pBytes) {
  FileFacts facts;
  facts.bExists = bExists;
  facts.bRead = bExists;
  facts.nSize = nSize;
  facts.strModified = pModified;
  facts.strBytes = pBytes;
  return facts;
}

struct ChangeCase {
  const char* pName;
  FileFacts before, after;
  bool bChanged;
  const char* pDetailHas;
};

// A difference in existence, size, time or bytes is enough to count as a change. "touched" keeps
// its bytes and moves only the time, from 08:00:00 to 08:00:09; the rewritten row keeps size 3 and
// its time, so only the bytes differ.
TEST(CheckPassRule, ChangedDuringCheck) {
  const ChangeCase kCases[] = {
      {"same", Facts(true, 3, "2020-11-05T08:00:00", "abc"),
       Facts(true, 3, "2020-11-05T08:00:00", "abc"), false, ""},
      {"grew", Facts(true, 3, "2020-11-05T08:00:00", "abc"),
       Facts(true, 5, "2020-11-05T08:00:01", "abcde"), true, "3 bytes, then 5"},
      {"touched", Facts(true, 3, "2020-11-05T08:00:00", "abc"),
       Facts(true, 3, "2020-11-05T08:00:09", "abc"), true, "modified"},
      {"rewritten_in_the_same_second",
       Facts(true, 3, "2020-11-05T08:00:00", "abc"),
       Facts(true, 3, "2020-11-05T08:00:00", "xyz"), true, "other bytes"},
      {"removed", Facts(true, 3, "2020-11-05T08:00:00", "abc"),
       Facts(false, 0, "", ""), true, "went away"},
      {"appeared", Facts(false, 0, "", ""),
       Facts(true, 3, "2020-11-05T08:00:00", "abc"), true, "appeared"},
  };
  for (const ChangeCase& c : kCases) {
    SCOPED_TRACE(c.pName);
    Finding finding;
    ASSERT_EQ(JudgeChanged(LIST_TRADER, c.before, c.after,
                           c.before.strBytes == c.after.strBytes, &finding),
              c.bChanged);
    if (!c.bChanged) continue;
    EXPECT_EQ(finding.eCause, CAUSE_CHANGED_DURING_CHECK);
    EXPECT_EQ(finding.eList, LIST_TRADER);
    EXPECT_NE(finding.strDetail.find(c.pDetailHas), std::string::npos)
        << finding.strDetail;
  }
}

// The second reading meets the file piece by piece with the first.
TEST(CheckPassRule, FileHoldsBytes) {
  const std::string strPath =
      ::testing::TempDir() + "tavrink_file_holds_bytes.tsv";
  // Long enough to make a reading in pieces go on past its start. The row one_byte_other changes
  // offset 70000 alone (70000 + 1 + 129999 = 200000 bytes), so the sizes agree and only the
  // content tells the two apart.
  const std::string strBig(200000, 'x');
  struct {
    const char* pName;
    std::string strFile, strRead;
    bool bSame;
  } const kCases[] = {
      {"same", strBig, strBig, true},
      {"grown", strBig + "y", strBig, false},
      {"shrunk", strBig, strBig + "y", false},
      {"one_byte_other", strBig.substr(0, 70000) + "y" + strBig.substr(70001),
       strBig, false},
      {"empty", "", "", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pName);
    FILE* pFile = fopen(strPath.c_str(), "wb");
    ASSERT_NE(pFile, nullptr);
    fwrite(c.strFile.data(), 1, c.strFile.size(), pFile);
    fclose(pFile);
    EXPECT_EQ(FileHoldsBytes(strPath, c.strRead), c.bSame);
  }
  remove(strPath.c_str());
  // With the file removed the answer is false even for no bytes, unlike the row "empty", where a
  // file of length 0 exists and matches.
  EXPECT_FALSE(FileHoldsBytes(strPath, ""));
}

Finding Of(ListKind eList, Cause eCause, bool bLost) {
  Finding finding;
  finding.eList = eList;
  finding.eCause = eCause;
  finding.bLost = bLost;
  return finding;
}

struct AccountCase {
  const char* pName;
  uint64_t nInFile, nSent;
  std::vector<Finding> vecFindings;
  uint64_t nUnexplained;  // 0: no not_sent finding added
};

// The shortfall is nInFile less nSent, less the findings of this list marked bLost: 5 - 3 with one
// such finding leaves 1. A finding of another list or one without bLost takes nothing off, except
// that held back and changed during the check explain the whole list. Sending 3 for 2 lines must
// add nothing, although the counts are unsigned and 2 - 3 would wrap.
TEST(CheckPassRule, EveryRecordNotSentIsExplained) {
  const AccountCase kCases[] = {
      {"all_sent", 5, 5, {}, 0},
      {"more_sent_than_lines", 2, 3, {}, 0},
      {"two_lost_unexplained", 5, 3, {}, 2},
      {"each_lost_named",
       5,
       3,
       {Of(LIST_INVESTOR, CAUSE_NOT_SENT, true),
        Of(LIST_INVESTOR, CAUSE_NO_ID, true)},
       0},
      {"one_of_two_named", 5, 3, {Of(LIST_INVESTOR, CAUSE_NOT_SENT, true)}, 1},
      {"a_finding_not_of_a_lost_record",
       5,
       4,
       {Of(LIST_INVESTOR, CAUSE_CUT, false)},
       1},
      {"another_lists_loss", 5, 4, {Of(LIST_TRADER, CAUSE_NOT_SENT, true)}, 1},
      {"the_whole_list_explained",
       5,
       0,
       {Of(LIST_INVESTOR, CAUSE_HELD_BACK, false)},
       0},
      {"the_file_changed",
       5,
       2,
       {Of(LIST_INVESTOR, CAUSE_CHANGED_DURING_CHECK, false)},
       0},
  };
  for (const AccountCase& c : kCases) {
    SCOPED_TRACE(c.pName);
    // JudgeAccounted appends to the list it is given, so it gets a copy and the row keeps the size
    // to compare with.
    std::vector<Finding> vecFindings = c.vecFindings;
    JudgeAccounted(LIST_INVESTOR, c.nInFile, c.nSent, 0, &vecFindings);
    if (c.nUnexplained == 0) {
      EXPECT_EQ(vecFindings.size(), c.vecFindings.size());
      continue;
    }
    ASSERT_EQ(vecFindings.size(), c.vecFindings.size() + 1);
    const Finding& added = vecFindings.back();
    EXPECT_EQ(added.eCause, CAUSE_NOT_SENT);
    EXPECT_EQ(added.eList, LIST_INVESTOR);
    // rfind from position 0 tests for a prefix. The space after the number keeps an expected 1
    // from matching a detail that begins with 12.
    EXPECT_EQ(added.strDetail.rfind(std::to_string(c.nUnexplained) + " ", 0),
              0u)
        << added.strDetail;
  }
}

TEST(CheckPassRule, FoldingKeepsOtherListsAndNamesWhatItTook) {
  std::vector<Finding> vecFindings = {
      Of(LIST_MEMBER, CAUSE_CUT, false),
      Of(LIST_INVESTOR, CAUSE_INVALID_GBK, false),
      Of(LIST_INVESTOR, CAUSE_CUT, false),
      Of(LIST_INVESTOR, CAUSE_INVALID_GBK, false)};
  vecFindings[1].iLine = 1;
  vecFindings[2].iLine = 2;
  vecFindings[3].iLine = 2;
  Finding head = Of(LIST_INVESTOR, CAUSE_WRONG_ENCODING, false);
  head.strDetail = "UTF-8";
  FoldFindings(LIST_INVESTOR, 0, 0, &head, &vecFindings);
  ASSERT_EQ(vecFindings.size(), 1u);
  EXPECT_EQ(vecFindings[0].eList, LIST_MEMBER);
  EXPECT_EQ(head.strDetail,
            "UTF-8; under it: 1 cut, 2 invalid_gbk (lines 1, 2)");
}

}  // namespace

namespace {

// The findings in the order the comparison hands them over.
struct FindingList : FindingSink {
  std::vector<Finding> vecFindings;
  void push_back(const Finding& finding) override {
    vecFindings.push_back(finding);
  }
};

// Views of vecTexts, which outlive them.
std::vector<RosterLine> Lines(const std::vector<std::string>& vecTexts) {
  std::vector<RosterLine> vecLines;
  // Lines are numbered from 1, which is how vecNotSent in the table names them.
  for (size_t i = 0; i < vecTexts.size(); ++i)
    vecLines.push_back(RosterLine{static_cast<int>(i + 1), vecTexts[i]});
  return vecLines;
}

// The record sent for a line such as "T1\tA\t100001". The fields stand in another order than in
// the line: its third column comes first.
SentRecord Trader(const std::string& strId) {
  return SentRecord{"100001", strId, "A"};
}

struct MatchCase {
  const char* pName;
  std::vector<std::string> vecLines;
  SentList vecSent;
  std::vector<int> vecNotSent;  // lines
};

// A record lost on the way is matched by key and line: the lines after it
// are still met with their own records.
TEST(CheckPassRule, NotSentByKeyAndLine) {
  const std::string strLong =
      "T9\t" + std::string(2500, 'x') + "\t100001";  // three pieces
  const MatchCase kCases[] = {
      {"all_sent",
       {"T1\tA\t100001", "T2\tA\t100001", "T3\tA\t100001"},
       {Trader("T1"), Trader("T2"), Trader("T3")},
       {}},
      {"one_dropped_mid_list",
       {"T1\tA\t100001", "T2\tA\t100001", "T3\tA\t100001"},
       {Trader("T1"), Trader("T3")},
       {2}},
      {"the_last_two_dropped",
       {"T1\tA\t100001", "T2\tA\t100001", "T3\tA\t100001"},
       {Trader("T1")},
       {2, 3}},
      {"a_long_line_in_pieces",
       {strLong, "T2\tA\t100001"},
       {Trader("T9"), Trader("xxx"), Trader("xxx"), Trader("T2")},
       {}},
  };
  for (const MatchCase& c : kCases) {
    SCOPED_TRACE(c.pName);
    FindingList findings;
    CompareRoster(LIST_TRADER, Lines(c.vecLines), false, c.vecSent, nullptr,
                  &findings);
    std::vector<int> vecNotSent;
    for (const Finding& finding : findings.vecFindings) {
      // Findings of other causes are passed over, so this test settles only which lines count as
      // lost, and in which order they are reported.
      if (finding.eCause != CAUSE_NOT_SENT) continue;
      EXPECT_TRUE(finding.bLost);
      vecNotSent.push_back(finding.iLine);
    }
    EXPECT_EQ(vecNotSent, c.vecNotSent);
  }
}

}  // namespace
