// The member feed under the coordinator: created for its key, loaded by the
// daily refresh, sent ahead of investors and traders in every pass, held
// back by the trading-date check, and reloaded from its first record on a
// new day.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "coordinator/work_class.h"
#include "tests/support/module_fixture.h"
#include "tests/support/timer_calls.h"

namespace {

using tavrink_test::Call;
using tavrink_test::kInvestorFn;
using tavrink_test::kMemberFn;
using tavrink_test::kTraderFn;
using tavrink_test::MarketTest;
using tavrink_test::MemberXml;
using tavrink_test::Recorder;
using tavrink_test::Sends;
using tavrink_test::Through;
using tavrink_test::Tick;
using tavrink_test::Ticks;
using tavrink_test::WriteFile;

class MemberCycleTest : public MarketTest {
 protected:
  void Members(const std::string& strName,
               const std::vector<std::string>& ids) {
    HostConfig().Set(kFileSection, kMemberFileKey, Path(strName));
    WriteFile(Path(strName), MemberXml(ids));
  }
  void Rosters() {
    HostConfig().Set(kFileSection, kInvestorFileKey, Path("i.tsv"));
    WriteFile(Path("i.tsv"), "I1\tA1\tn\t01\nI2\tA2\tn\t01\n");
    HostConfig().Set(kFileSection, kTraderFileKey, Path("t.tsv"));
    WriteFile(Path("t.tsv"), "T1\tn\tA1\n");
  }
};

TEST_F(MemberCycleTest, MembersLeadEveryPassThenInvestorsThenTraders) {
  Members("m.xml", {"9", "10", "2"});
  Rosters();
  CWORKCLASS w;
  ASSERT_EQ(0, w.InitWork(&HostConfig()));
  Recorder::Logs().clear();

  // The call in which the members are through sends the first investor;
  // the one in which the investors are through sends the trader.
  const std::vector<Call> pass = {
      Sends(kMemberFn, "10"),
      Sends(kMemberFn, "2"),
      Call{0, {{kMemberFn, "9"}, {kInvestorFn, "I1"}}},
      Sends(kInvestorFn, "I2"),
      Sends(kTraderFn, "T1"),
      Through()};
  EXPECT_EQ(pass, Ticks(w, 6));
  EXPECT_EQ(pass, Ticks(w, 6)) << "second pass";
  EXPECT_TRUE(Recorder::Logs().empty()) << "loaded once, nothing to report";
}

TEST_F(MemberCycleTest, TradingDateMismatchHoldsTheMembersBackEveryPass) {
  // A name with a backslash in it, after which the check reads the date:
  // one file name on POSIX, the folder "in" and a file in it on Windows
  // (the folder exists on both).
  const std::string strName = "in\\bondmbrinfo20201105.xml";
  std::filesystem::create_directories(Path("in"));
  Members(strName, {"1", "2"});
  Rosters();
  HostConfig().SetInt(kInitDateSection, kCheckDateKey, 1);
  HostConfig().Set(kInitDateSection, kTradingDateKey, "20201104");
  CWORKCLASS w;
  ASSERT_EQ(0, w.InitWork(&HostConfig()));
  Recorder::Logs().clear();

  // The member step reports it is through at once; the rosters go on in
  // the same call.
  const std::vector<Call> held = {Sends(kInvestorFn, "I1"),
                                  Sends(kInvestorFn, "I2"),
                                  Sends(kTraderFn, "T1"), Through()};
  EXPECT_EQ(held, Ticks(w, 4));
  const std::string strHeld =
      "[CDealXyhg::DealTimeCall]校验" + Path(strName) + "文件日期失败,请检查!";
  EXPECT_EQ(strHeld, Recorder::LogTexts().back());
  EXPECT_EQ(held, Ticks(w, 4)) << "held again in the next pass";

  // Once the host's trading date is the file's, the members go out first.
  HostConfig().Set(kInitDateSection, kTradingDateKey, "20201105");
  Recorder::Logs().clear();
  EXPECT_EQ(Sends(kMemberFn, "1"), Tick(w));
  EXPECT_TRUE(Recorder::Logs().empty());
}

TEST_F(MemberCycleTest, NewDayReloadsTheMembersFromTheFirstRecord) {
  Members("m.xml", {"1", "2", "3"});
  CWORKCLASS w;
  ASSERT_EQ(0, w.InitWork(&HostConfig()));
  EXPECT_EQ(Sends(kMemberFn, "1"), Tick(w));

  // A new day in the middle of the member list: the new list starts over
  // and no record of the old one goes out after it.
  Members("m.xml", {"7", "8"});
  PlatformSetTestDate(2020, 11, 6);
  EXPECT_EQ((std::vector<Call>{Sends(kMemberFn, "7"), Sends(kMemberFn, "8", 1),
                               Sends(kMemberFn, "7")}),
            Ticks(w, 3));
}

TEST_F(MemberCycleTest, MemberFileMissingAtSetUpJoinsWhenItAppears) {
  HostConfig().Set(kFileSection, kMemberFileKey, Path("m.xml"));
  Rosters();
  CWORKCLASS w;
  ASSERT_EQ(0, w.InitWork(&HostConfig()));
  const std::vector<std::string> texts = Recorder::LogTexts();
  ASSERT_EQ(2u, texts.size());
  EXPECT_EQ(
      "[CDealXyhg::Init]当前路径下" + Path("m.xml") + "文件不存在,请检查!",
      texts[0]);
  EXPECT_EQ("[CDealXyhg::Init] 交易商初始化失败,返回码-4.", texts[1]);
  Recorder::Logs().clear();

  // The rosters go out alone while the member load fails at every call.
  EXPECT_EQ(
      (std::vector<Call>{Sends(kInvestorFn, "I1"), Sends(kInvestorFn, "I2"),
                         Sends(kTraderFn, "T1"), Through()}),
      Ticks(w, 4));
  EXPECT_EQ(
      std::vector<std::string>(4, "[CDealXyhg::PrepareXyhgLend] 加载文件失败!"),
      Recorder::LogTexts());

  WriteFile(Path("m.xml"), MemberXml({"5"}));
  EXPECT_EQ((Call{0, {{kMemberFn, "5"}, {kInvestorFn, "I1"}}}), Tick(w));
}

}  // namespace
