// The coordinator's daily refresh and staged timer cycle, driven with real
// feeds over small files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "coordinator/work_class.h"
#include "stand_ins/korvex/decoder.h"
#include "tests/support/module_fixture.h"
#include "tests/support/sent_messages.h"

// Reads the coordinator's private state for assertions.
class CWorkClassProbe {
 public:
  static std::vector<int> Flags(const CWORKCLASS& w) {
    return {w.m_iXyhgFlag, w.m_iInvestorFlag, w.m_iTraderFlag};
  }
  static std::string CycleDate(const CWORKCLASS& w) { return w.m_szCycleDate; }
  static std::string LoadedDate(const CWORKCLASS& w) {
    return w.m_szLoadedDate;
  }
  static bool HasFeeds(const CWORKCLASS& w) {
    return w.m_pXyhg || w.m_pInvestor || w.m_pTrader;
  }
};

namespace {

using tavrink_test::MarketTest;
using tavrink_test::Recorder;
using tavrink_test::WriteFile;

const int kMember = 112236, kInvestor = 112237, kTrader = 112238;

std::string MemberXml(const std::vector<std::string>& ids) {
  std::string s = "<?xml version=\"1.0\"?>\n<Root>\n";
  for (const std::string& id : ids)
    s += "<Member><MemberID>" + id + "</MemberID><MemberName>n" + id +
         "</MemberName></Member>\n";
  return s + "</Root>\n";
}

class CoordinatorTest : public MarketTest {
 protected:
  // Configures and writes the files named; an empty content list still
  // configures the path but writes no file when bWrite is false.
  void Members(const std::vector<std::string>& ids) {
    HostConfig().Set("qarn", "bondmbrinfo", Path("m.xml"));
    WriteFile(Path("m.xml"), MemberXml(ids));
  }
  void Investors(const std::string& content) {
    HostConfig().Set("qarn", "bondinvestorinfo", Path("i.tsv"));
    WriteFile(Path("i.tsv"), content);
  }
  void Traders(const std::string& content) {
    HostConfig().Set("qarn", "bondtradeinfo", Path("t.tsv"));
    WriteFile(Path("t.tsv"), content);
  }

  // Function numbers sent since the last call, and clears the record.
  std::vector<int> TakeSent() {
    std::vector<int> v;
    for (const auto& m : Recorder::Sent())
      v.push_back(tavrink_test::DecodeSent(m).iFunctionNo);
    Recorder::Sent().clear();
    return v;
  }

  // The first field value of each message sent, and clears the record.
  std::vector<std::string> TakeFirstValues() {
    std::vector<std::string> v;
    for (const auto& m : Recorder::Sent()) {
      const korvex::DecodedMessage msg = tavrink_test::DecodeSent(m);
      v.push_back(
          msg.stPack.vecFields.empty() ? "" : msg.stPack.vecFields[0].strValue);
    }
    Recorder::Sent().clear();
    return v;
  }
};

TEST_F(CoordinatorTest, InitWorkWithoutConfigurationChangesNothing) {
  CWORKCLASS w;
  EXPECT_EQ(-1, w.InitWork(nullptr));
  EXPECT_EQ(
      std::vector<std::string>{"[CWORKCLASS::InitWork] pConfig指针为NULL!"},
      Recorder::LogTexts());
  EXPECT_EQ(8, Recorder::Logs()[0].iLevel);
  EXPECT_EQ("", CWorkClassProbe::CycleDate(w));
  EXPECT_EQ(1, w.WorkTimeCall());  // no configuration object: no check
  EXPECT_EQ(1u, Recorder::Logs().size());
}

TEST_F(CoordinatorTest, SetUpMakesTheSetUpDayTheCycleDay) {
  Traders("T1\tn\tA\n");
  CWORKCLASS w;
  ASSERT_EQ(0, w.InitWork(&HostConfig()));
  EXPECT_EQ("20201105", CWorkClassProbe::CycleDate(w));
  EXPECT_EQ("", CWorkClassProbe::LoadedDate(w));
  // The setup logs the two notices of the unconfigured files.
  EXPECT_EQ(
      (std::vector<std::string>{"市场交易商文件路径信息配置为空，请检查!",
                                "市场交易主体文件路径信息配置为空，请检查!"}),
      Recorder::LogTexts());
}

TEST_F(CoordinatorTest, DisabledOrMissingSwitchLoadsAndSendsNothing) {
  for (bool bMissing : {false, true}) {
    SCOPED_TRACE(bMissing);
    Recorder::Clear();
    Traders("T1\tn\tA\n");
    if (bMissing)
      HostConfig().Erase("exchange_enable", "tavrink.dll_2_enable");
    else
      HostConfig().SetInt("exchange_enable", "tavrink.dll_2_enable", 0);
    CWORKCLASS w;
    ASSERT_EQ(0, w.InitWork(&HostConfig()));
    Recorder::Clear();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(1, w.WorkTimeCall());
    EXPECT_TRUE(Recorder::Sent().empty());
    EXPECT_EQ(std::vector<int>({0, 0, 0}), CWorkClassProbe::Flags(w));
    ASSERT_EQ(3u, Recorder::Logs().size());
    EXPECT_EQ("债券抵押市场未勾选，债券抵押文件信息将不转入后台!",
              Recorder::LogTexts()[0]);
    EXPECT_EQ(4, Recorder::Logs()[0].iLevel);
  }
}

TEST_F(CoordinatorTest, OnlyTraderConfiguredStepsEveryCall) {
  Traders("T1\tn\tA\nT2\tn\tA\n");
  CWORKCLASS w;
  ASSERT_EQ(0, w.InitWork(&HostConfig()));
  for (int iPass = 0; iPass < 3; ++iPass) {
    EXPECT_EQ(0, w.WorkTimeCall());
    EXPECT_EQ(0, w.WorkTimeCall());
    EXPECT_EQ(1, w.WorkTimeCall());  // through: the pass completes
    EXPECT_EQ(2, g_iSendStage);
    EXPECT_EQ(std::vector<int>({kTrader, kTrader}), TakeSent());
  }
  // The member and investor feeds are missing: the day is never complete.
  EXPECT_EQ("", CWorkClassProbe::LoadedDate(w));
}

TEST_F(CoordinatorTest, FeedsStepInTurnAndResultsPassThrough) {
  Members({"9", "10"});
  Investors("I1\tA\tn\t1\nI2\tA\tn\t1\n");
  Traders("T1\tn\tA\n");
  CWORKCLASS w;
  ASSERT_EQ(0, w.InitWork(&HostConfig()));

  // Members first; investors and traders wait while it returns 0.
  EXPECT_EQ(0, w.WorkTimeCall());
  EXPECT_EQ(std::vector<int>({kMember}), TakeSent());
  EXPECT_EQ(0, g_iSendStage);
  EXPECT_EQ("20201105", CWorkClassProbe::LoadedDate(w));
  // The member feed reports through and the investors step in that call.
  EXPECT_EQ(0, w.WorkTimeCall());
  EXPECT_EQ(std::vector<int>({kMember, kInvestor}), TakeSent());
  EXPECT_EQ(3, g_iSendStage);
  EXPECT_EQ(std::vector<int>({2, 1, 1}), CWorkClassProbe::Flags(w));
  // The member feed, already through, does not step again.
  EXPECT_EQ(0, w.WorkTimeCall());
  EXPECT_EQ(std::vector<int>({kInvestor}), TakeSent());
  // Investors through, traders step; then the pass completes.
  EXPECT_EQ(0, w.WorkTimeCall());
  EXPECT_EQ(std::vector<int>({kTrader}), TakeSent());
  EXPECT_EQ(5, g_iSendStage);
  EXPECT_EQ(1, w.WorkTimeCall());
  EXPECT_TRUE(TakeSent().empty());
  EXPECT_EQ(2, g_iSendStage);
  EXPECT_EQ(std::vector<int>({1, 1, 1}), CWorkClassProbe::Flags(w));
  // The next pass starts again with the first member, in identifier order.
  EXPECT_EQ(0, w.WorkTimeCall());
  EXPECT_EQ(std::vector<std::string>({"10"}), TakeFirstValues());
}

TEST_F(CoordinatorTest, AllFeedsThroughAtOnceCompleteInOneCall) {
  Members({});
  Investors("\n\n");  // no lines: through at once
  Traders("");
  CWORKCLASS w;
  ASSERT_EQ(0, w.InitWork(&HostConfig()));
  EXPECT_EQ(1, w.WorkTimeCall());
  EXPECT_EQ(2, g_iSendStage);
  EXPECT_TRUE(Recorder::Sent().empty());
}

TEST_F(CoordinatorTest, FailedLoadIsRetriedAtEveryCall) {
  HostConfig().Set("qarn", "bondinvestorinfo", Path("late.tsv"));
  Traders("T1\tn\tA\n");
  CWORKCLASS w;
  ASSERT_EQ(0, w.InitWork(&HostConfig()));  // investor Init: no file (-4)
  // Without the investor file only the trader goes out.
  EXPECT_EQ(0, w.WorkTimeCall());
  EXPECT_EQ(std::vector<int>({kTrader}), TakeSent());
  EXPECT_EQ(1, w.WorkTimeCall());
  EXPECT_EQ(std::vector<int>({0, 0, 1}), CWorkClassProbe::Flags(w));
  // The file appears: the next call loads it and the investor steps first.
  WriteFile(Path("late.tsv"), "I1\tA\tn\t1\n");
  EXPECT_EQ(0, w.WorkTimeCall());
  EXPECT_EQ(std::vector<int>({kInvestor}), TakeSent());
  EXPECT_EQ(std::vector<int>({0, 1, 1}), CWorkClassProbe::Flags(w));
}

TEST_F(CoordinatorTest, LoadedFeedsAreNotReloadedTheSameDay) {
  // With the member path unconfigured the day never counts as loaded, yet
  // feeds already loaded are not read again.
  Investors("I1\tA\tn\t1\n");
  Traders("T1\tn\tA\n");
  CWORKCLASS w;
  ASSERT_EQ(0, w.InitWork(&HostConfig()));
  while (w.WorkTimeCall() != 1) {
  }
  EXPECT_EQ(std::vector<std::string>({"I1", "A"}), TakeFirstValues());
  WriteFile(Path("i.tsv"), "NEW\tA\tn\t1\n");
  while (w.WorkTimeCall() != 1) {
  }
  EXPECT_EQ(std::vector<std::string>({"I1", "A"}), TakeFirstValues());
  // The next day loads the new content.
  PlatformSetTestDate(2020, 11, 6);
  while (w.WorkTimeCall() != 1) {
  }
  EXPECT_EQ(std::vector<std::string>({"NEW", "A"}), TakeFirstValues());
}

TEST_F(CoordinatorTest, DayChangeMidPassFinishesThePassWithoutMembers) {
  Members({"1", "2"});
  Investors("I1\tA\tn\t1\nI2\tA\tn\t1\nI3\tA\tn\t1\n");
  Traders("T1\tn\tA\n");
  CWORKCLASS w;
  ASSERT_EQ(0, w.InitWork(&HostConfig()));
  EXPECT_EQ(0, w.WorkTimeCall());  // member 1
  EXPECT_EQ(0, w.WorkTimeCall());  // member 2, investor I1
  EXPECT_EQ(3, g_iSendStage);
  TakeSent();
  PlatformSetTestDate(2020, 11, 6);
  // The states go to 0 and every file is loaded again; the member feed
  // waits while the counter is 3, the investors go on at the same index.
  EXPECT_EQ(0, w.WorkTimeCall());
  EXPECT_EQ("20201106", CWorkClassProbe::CycleDate(w));
  EXPECT_EQ("20201106", CWorkClassProbe::LoadedDate(w));
  EXPECT_EQ(std::vector<std::string>({"I2"}), TakeFirstValues());
  EXPECT_EQ(0, w.WorkTimeCall());  // I3
  EXPECT_EQ(0, w.WorkTimeCall());  // investors through, T1
  EXPECT_EQ(1, w.WorkTimeCall());  // pass complete
  EXPECT_EQ(std::vector<int>({kInvestor, kTrader}), TakeSent());
  // The member feed leads the next pass.
  EXPECT_EQ(0, w.WorkTimeCall());
  EXPECT_EQ(std::vector<int>({kMember}), TakeSent());
}

TEST_F(CoordinatorTest, ReleaseThenSetUpTheSameDayLoadsTheNewFeeds) {
  Investors("I1\tA\tn\t1\n");
  CWORKCLASS w;
  ASSERT_EQ(0, w.InitWork(&HostConfig()));
  while (w.WorkTimeCall() != 1) {
  }
  w.ReleaseWork();
  EXPECT_FALSE(CWorkClassProbe::HasFeeds(w));
  EXPECT_EQ(std::vector<int>({0, 0, 0}), CWorkClassProbe::Flags(w));
  EXPECT_EQ("20201105", CWorkClassProbe::CycleDate(w));
  TakeSent();
  EXPECT_EQ(1, w.WorkTimeCall());  // no feeds: nothing to send
  EXPECT_TRUE(TakeSent().empty());
  ASSERT_EQ(0, w.InitWork(&HostConfig()));
  EXPECT_EQ(0, w.WorkTimeCall());
  EXPECT_EQ(std::vector<int>({kInvestor}), TakeSent());
}

TEST_F(CoordinatorTest, SecondSetUpReplacesAndReloadsTheFeeds) {
  Investors("I1\tA\tn\t1\n");
  CWORKCLASS w;
  ASSERT_EQ(0, w.InitWork(&HostConfig()));
  while (w.WorkTimeCall() != 1) {
  }
  TakeSent();
  WriteFile(Path("i.tsv"), "I9\tA\tn\t1\n");
  ASSERT_EQ(0, w.InitWork(&HostConfig()));
  EXPECT_EQ(std::vector<int>({0, 0, 0}), CWorkClassProbe::Flags(w));
  EXPECT_EQ(0, w.WorkTimeCall());
  EXPECT_EQ(std::vector<std::string>({"I9"}), TakeFirstValues());
}

TEST_F(CoordinatorTest, SetUpFailureIsLoggedWithItsCodeAndTheFeedKept) {
  HostConfig().Set("qarn", "bondtradeinfo", Path("missing.tsv"));
  CWORKCLASS w;
  ASSERT_EQ(0, w.InitWork(&HostConfig()));
  const std::vector<std::string> texts = Recorder::LogTexts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ("[CDealJyxx::Init] 交易员初始化失败,返回码-4.", texts.back());
  EXPECT_EQ(8, Recorder::Logs().back().iLevel);
  EXPECT_TRUE(CWorkClassProbe::HasFeeds(w));
}

}  // namespace
