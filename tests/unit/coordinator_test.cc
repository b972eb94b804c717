// The coordinator's set-up, daily refresh and staged timer cycle, driven
// with real feeds over small files and read back as what each timer call
// returns and sends, and where it leaves the stage counter.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "coordinator/work_class.h"
#include "host_link/wire.h"
#include "tests/support/module_fixture.h"
#include "tests/support/timer_calls.h"

namespace {

using tavrink_test::Call;
using tavrink_test::kInvestorFn;
using tavrink_test::kMemberFn;
using tavrink_test::kTraderFn;
using tavrink_test::Line;
using tavrink_test::MarketTest;
using tavrink_test::MemberXml;
using tavrink_test::Recorder;
using tavrink_test::Sends;
using tavrink_test::TakeLines;
using tavrink_test::Through;
using tavrink_test::Tick;
using tavrink_test::Ticks;
using tavrink_test::WriteFile;

// One timer call and the stage counter it left.
struct Staged {
  Call call;
  int iStage;
  bool operator==(const Staged& o) const {
    return call == o.call && iStage == o.iStage;
  }
};

std::ostream& operator<<(std::ostream& os, const Staged& s) {
  return os << s.call << " stage " << s.iStage;
}

std::vector<Staged> StagedTicks(CWORKCLASS& w, int n) {
  std::vector<Staged> v;
  for (int i = 0; i < n; ++i) {
    const Call call = Tick(w);
    v.push_back(Staged{call, g_iSendStage});
  }
  return v;
}

class CoordinatorTest : public MarketTest {
 protected:
  void Members(const std::vector<std::string>& ids) {
    HostConfig().Set(kFileSection, kMemberFileKey, Path("m.xml"));
    WriteFile(Path("m.xml"), MemberXml(ids));
  }
  void Investors(const std::string& strContent) {
    HostConfig().Set(kFileSection, kInvestorFileKey, Path("i.tsv"));
    WriteFile(Path("i.tsv"), strContent);
  }
  void Traders(const std::string& strContent) {
    HostConfig().Set(kFileSection, kTraderFileKey, Path("t.tsv"));
    WriteFile(Path("t.tsv"), strContent);
  }
};

const char kNoMembers[] = "市场交易商文件路径信息配置为空，请检查!";
const char kNoInvestors[] = "市场交易主体文件路径信息配置为空，请检查!";

TEST_F(CoordinatorTest, WithoutConfigurationNothingChanges) {
  // Before any set-up there is no configuration to check the switch in,
  // and no feed: the call answers 1 and logs nothing.
  CWORKCLASS w;
  EXPECT_EQ(std::vector<Call>{Through()}, Ticks(w, 1));
  EXPECT_TRUE(TakeLines().empty());

  // A set-up without configuration keeps the feeds and their place.
  Investors("I1\tA\tn\t1\nI2\tA\tn\t1\n");
  ASSERT_EQ(0, w.InitWork(&HostConfig()));
  EXPECT_EQ(Sends(kInvestorFn, "I1"), Tick(w));
  TakeLines();
  EXPECT_EQ(-1, w.InitWork(nullptr));
  EXPECT_EQ(
      (std::vector<Line>{{8, "[CWORKCLASS::InitWork] pConfig指针为NULL!"}}),
      TakeLines());
  EXPECT_EQ((std::vector<Call>{Sends(kInvestorFn, "I2"), Through(),
                               Sends(kInvestorFn, "I1")}),
            Ticks(w, 3));
  EXPECT_TRUE(TakeLines().empty());
}

TEST_F(CoordinatorTest, SetUpLogsTheUnconfiguredFilesAndLoadsNothing) {
  Traders("T1\tn\tA\n");
  CWORKCLASS w;
  ASSERT_EQ(0, w.InitWork(&HostConfig()));
  EXPECT_EQ((std::vector<Line>{{2, kNoMembers}, {2, kNoInvestors}}),
            TakeLines());
  // The files are read at the first timer call of the set-up day, not by
  // the set-up.
  WriteFile(Path("t.tsv"), "T9\tn\tA\n");
  EXPECT_EQ((std::vector<Call>{Sends(kTraderFn, "T9"), Through()}),
            Ticks(w, 2));
}

TEST_F(CoordinatorTest, DisabledOrMissingSwitchLoadsAndSendsNothing) {
  for (bool bMissing : {false, true}) {
    SCOPED_TRACE(bMissing);
    Traders("T1\tn\tA\n");
    if (bMissing)
      HostConfig().Erase(kEnableSection, kEnableKey);
    else
      HostConfig().SetInt(kEnableSection, kEnableKey, 0);
    CWORKCLASS w;
    ASSERT_EQ(0, w.InitWork(&HostConfig()));
    TakeLines();
    EXPECT_EQ(std::vector<Call>(3, Through()), Ticks(w, 3));
    const Line disabled = {4,
                           "债券抵押市场未勾选，债券抵押文件信息将不转入后台!"};
    EXPECT_EQ(std::vector<Line>(3, disabled), TakeLines());

    // Nothing was loaded meanwhile: once enabled, the first call of the
    // same day reads the file as it is then.
    WriteFile(Path("t.tsv"), "T7\tn\tA\n");
    HostConfig().SetInt(kEnableSection, kEnableKey, 1);
    EXPECT_EQ(Sends(kTraderFn, "T7"), Tick(w));
  }
}

TEST_F(CoordinatorTest, OnlyTraderConfiguredStepsEveryCall) {
  Traders("T1\tn\tA\nT2\tn\tA\n");
  CWORKCLASS w;
  ASSERT_EQ(0, w.InitWork(&HostConfig()));
  // The counter never bars the trader feed; each time it is through, the
  // pass completes.
  const std::vector<Staged> pass = {
      {Sends(kTraderFn, "T1"), STAGE_MODULE_LOADED},
      {Sends(kTraderFn, "T2"), STAGE_MODULE_LOADED},
      {Through(), STAGE_PASS_COMPLETE}};
  EXPECT_EQ(pass, StagedTicks(w, 3));
  const std::vector<Staged> next = {
      {Sends(kTraderFn, "T1"), STAGE_PASS_COMPLETE},
      {Sends(kTraderFn, "T2"), STAGE_PASS_COMPLETE},
      {Through(), STAGE_PASS_COMPLETE}};
  EXPECT_EQ(next, StagedTicks(w, 3));
  EXPECT_EQ(next, StagedTicks(w, 3));
}

TEST_F(CoordinatorTest, FeedsStepInTurnAndResultsPassThrough) {
  Members({"9", "10"});
  Investors("I1\tA\tn\t1\nI2\tA\tn\t1\n");
  Traders("T1\tn\tA\n");
  CWORKCLASS w;
  ASSERT_EQ(0, w.InitWork(&HostConfig()));

  // Members first, in identifier order, while investors and traders wait;
  // the member feed is through in the call that sends its last record, and
  // the investors step in that call. The member feed, through, does not
  // step again in the pass; the call after the last investor sends the
  // trader; the pass completes; the next pass starts with the members.
  const std::vector<Staged> expected = {
      {Sends(kMemberFn, "10"), STAGE_MODULE_LOADED},
      {Call{0, {{kMemberFn, "9"}, {kInvestorFn, "I1"}}}, STAGE_MEMBERS_THROUGH},
      {Sends(kInvestorFn, "I2"), STAGE_MEMBERS_THROUGH},
      {Sends(kTraderFn, "T1"), STAGE_INVESTORS_THROUGH},
      {Through(), STAGE_PASS_COMPLETE},
      {Sends(kMemberFn, "10"), STAGE_PASS_COMPLETE}};
  EXPECT_EQ(expected, StagedTicks(w, 6));
}

TEST_F(CoordinatorTest, AllFeedsThroughAtOnceCompleteInOneCall) {
  Members({});
  Investors("\n\n");  // no lines: through at once
  Traders("");
  CWORKCLASS w;
  ASSERT_EQ(0, w.InitWork(&HostConfig()));
  EXPECT_EQ((std::vector<Staged>{{Through(), STAGE_PASS_COMPLETE},
                                 {Through(), STAGE_PASS_COMPLETE}}),
            StagedTicks(w, 2));
}

TEST_F(CoordinatorTest, FailedLoadIsRetriedAtEveryCall) {
  HostConfig().Set(kFileSection, kInvestorFileKey, Path("late.tsv"));
  Traders("T1\tn\tA\n");
  CWORKCLASS w;
  ASSERT_EQ(0, w.InitWork(&HostConfig()));  // investor Init: no file (-4)
  // Without the investor file the traders go out alone, pass after pass.
  EXPECT_EQ((std::vector<Call>{Sends(kTraderFn, "T1"), Through(),
                               Sends(kTraderFn, "T1"), Through()}),
            Ticks(w, 4));
  // The file appears: the next call loads it and the investors lead.
  WriteFile(Path("late.tsv"), "I1\tA\tn\t1\n");
  EXPECT_EQ((std::vector<Call>{Sends(kInvestorFn, "I1"), Sends(kTraderFn, "T1"),
                               Through()}),
            Ticks(w, 3));
}

TEST_F(CoordinatorTest, LoadedFeedsAreNotReloadedTheSameDay) {
  // With the member path unconfigured the day never counts as loaded, yet
  // feeds already loaded are not read again.
  Investors("I1\tA\tn\t1\n");
  Traders("T1\tn\tA\n");
  CWORKCLASS w;
  ASSERT_EQ(0, w.InitWork(&HostConfig()));
  const std::vector<Call> pass = {Sends(kInvestorFn, "I1"),
                                  Sends(kTraderFn, "T1"), Through()};
  EXPECT_EQ(pass, Ticks(w, 3));
  WriteFile(Path("i.tsv"), "NEW\tA\tn\t1\n");
  EXPECT_EQ(pass, Ticks(w, 3));
  // The next day loads the new content.
  PlatformSetTestDate(2020, 11, 6);
  EXPECT_EQ((std::vector<Call>{Sends(kInvestorFn, "NEW"),
                               Sends(kTraderFn, "T1"), Through()}),
            Ticks(w, 3));
}

TEST_F(CoordinatorTest, DayChangeMidPassFinishesThePassWithoutMembers) {
  Members({"1", "2"});
  Investors("I1\tA\tn\t1\nI2\tA\tn\t1\nI3\tA\tn\t1\n");
  Traders("T1\tn\tA\n");
  CWORKCLASS w;
  ASSERT_EQ(0, w.InitWork(&HostConfig()));
  EXPECT_EQ(
      (std::vector<Staged>{{Sends(kMemberFn, "1"), STAGE_MODULE_LOADED},
                           {Call{0, {{kMemberFn, "2"}, {kInvestorFn, "I1"}}},
                            STAGE_MEMBERS_THROUGH}}),
      StagedTicks(w, 2));

  // A new day with new files: every file is loaded again, but while the
  // counter says the members are through the member feed waits; the
  // investors go on at the same index, and the new members lead the next
  // pass.
  Members({"5"});
  WriteFile(Path("i.tsv"), "I1\tA\tn\t1\nJ2\tA\tn\t1\nJ3\tA\tn\t1\n");
  PlatformSetTestDate(2020, 11, 6);
  EXPECT_EQ(
      (std::vector<Staged>{{Sends(kInvestorFn, "J2"), STAGE_MEMBERS_THROUGH},
                           {Sends(kInvestorFn, "J3"), STAGE_MEMBERS_THROUGH},
                           {Sends(kTraderFn, "T1"), STAGE_INVESTORS_THROUGH},
                           {Through(), STAGE_PASS_COMPLETE},
                           {Call{0, {{kMemberFn, "5"}, {kInvestorFn, "I1"}}},
                            STAGE_MEMBERS_THROUGH}}),
      StagedTicks(w, 5));
}

TEST_F(CoordinatorTest, ReleaseThenSetUpTheSameDayLoadsTheNewFeeds) {
  Investors("I1\tA\tn\t1\n");
  CWORKCLASS w;
  ASSERT_EQ(0, w.InitWork(&HostConfig()));
  EXPECT_EQ((std::vector<Call>{Sends(kInvestorFn, "I1"), Through()}),
            Ticks(w, 2));
  w.ReleaseWork();
  EXPECT_EQ(std::vector<Call>(2, Through()), Ticks(w, 2))
      << "no feeds: nothing to send";
  // The new set-up's feeds load at its first call, on the same day.
  WriteFile(Path("i.tsv"), "I2\tA\tn\t1\n");
  ASSERT_EQ(0, w.InitWork(&HostConfig()));
  EXPECT_EQ((std::vector<Call>{Sends(kInvestorFn, "I2"), Through()}),
            Ticks(w, 2));
}

TEST_F(CoordinatorTest, SecondSetUpReplacesAndReloadsTheFeeds) {
  Investors("I1\tA\tn\t1\n");
  Traders("T1\tn\tA\n");
  CWORKCLASS w;
  ASSERT_EQ(0, w.InitWork(&HostConfig()));
  EXPECT_EQ(Sends(kInvestorFn, "I1"), Tick(w));
  // Set up again in the middle of a pass, with the trader file no longer
  // configured: the investors start over from the new file, the trader
  // feed is gone.
  WriteFile(Path("i.tsv"), "I9\tA\tn\t1\n");
  HostConfig().Erase(kFileSection, kTraderFileKey);
  ASSERT_EQ(0, w.InitWork(&HostConfig()));
  EXPECT_EQ((std::vector<Call>{Sends(kInvestorFn, "I9"), Through(),
                               Sends(kInvestorFn, "I9")}),
            Ticks(w, 3));
}

TEST_F(CoordinatorTest, SetUpFailureIsLoggedWithItsCodeAndTheFeedKept) {
  HostConfig().Set(kFileSection, kTraderFileKey, Path("missing.tsv"));
  CWORKCLASS w;
  ASSERT_EQ(0, w.InitWork(&HostConfig()));
  const std::vector<Line> lines = TakeLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ((Line{8, "[CDealJyxx::Init] 交易员初始化失败,返回码-4."}),
            lines.back());
  // The feed stays: it loads and sends once its file is there.
  WriteFile(Path("missing.tsv"), "T1\tn\tA\n");
  EXPECT_EQ((std::vector<Call>{Sends(kTraderFn, "T1"), Through()}),
            Ticks(w, 2));
}

}  // namespace
