// Both roster feeds under the coordinator: created for their keys, loaded by
// the daily refresh and stepped investors first, traders second, one record
// per timer call, pass after pass.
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
using tavrink_test::kTraderFn;
using tavrink_test::MarketTest;
using tavrink_test::Recorder;
using tavrink_test::Sends;
using tavrink_test::Through;
using tavrink_test::Tick;
using tavrink_test::Ticks;
using tavrink_test::WriteFile;

std::string Fixture(const std::string& name) {
  return std::string(TAVRINK_FIXTURES) + "/roster/" + name;
}

class RosterCycleTest : public MarketTest {};

TEST_F(RosterCycleTest, InvestorsThenTradersPassAfterPass) {
  HostConfig().Set(kFileSection, kInvestorFileKey, Fixture("investors_lf.tsv"));
  HostConfig().Set(kFileSection, kTraderFileKey, Fixture("traders.tsv"));
  CWORKCLASS w;
  ASSERT_EQ(0, w.InitWork(&HostConfig()));
  Recorder::Logs().clear();

  // Eight investor lines, one per call; the call that finds them used up
  // sends the first trader; the call after the last trader ends the pass.
  const std::vector<Call> pass = {
      Sends(kInvestorFn, "投资者编号"), Sends(kInvestorFn, "I0001"),
      Sends(kInvestorFn, "I0002"),      Sends(kInvestorFn, ""),
      Sends(kInvestorFn, "I0003"),      Sends(kInvestorFn, "I0004"),
      Sends(kInvestorFn, ""),           Sends(kInvestorFn, "X"),
      Sends(kTraderFn, "T001"),         Sends(kTraderFn, "T002"),
      Sends(kTraderFn, "T003"),         Through()};
  EXPECT_EQ(pass, Ticks(w, 12));
  EXPECT_EQ(STAGE_PASS_COMPLETE, g_iSendStage);
  EXPECT_EQ(pass, Ticks(w, 12)) << "second pass";
  // The files were read once: nothing logged, no reload.
  EXPECT_TRUE(Recorder::Logs().empty());
}

TEST_F(RosterCycleTest, InvestorFileMissingAtStartUpJoinsWhenItAppears) {
  HostConfig().Set(kFileSection, kInvestorFileKey, Path("i.tsv"));
  HostConfig().Set(kFileSection, kTraderFileKey, Fixture("traders.tsv"));
  CWORKCLASS w;
  ASSERT_EQ(0, w.InitWork(&HostConfig()));
  const std::vector<std::string> texts = Recorder::LogTexts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ("[CDealJyxx::Init] 交易主体初始化失败,返回码-4.", texts.back());
  Recorder::Logs().clear();

  // Traders go out alone while the investor load fails at every call.
  EXPECT_EQ(
      (std::vector<Call>{Sends(kTraderFn, "T001"), Sends(kTraderFn, "T002"),
                         Sends(kTraderFn, "T003"), Through()}),
      Ticks(w, 4));
  EXPECT_EQ(std::vector<std::string>(
                4, "打开文件: " + Path("i.tsv") + ", 错误!该文件不存在!"),
            Recorder::LogTexts());

  WriteFile(Path("i.tsv"), "I9\tA9\tLate\t01\n");
  EXPECT_EQ(
      (std::vector<Call>{Sends(kInvestorFn, "I9"), Sends(kTraderFn, "T001")}),
      Ticks(w, 2));
}

TEST_F(RosterCycleTest, NewDayReloadsAndAFeedWhoseFileIsGoneSitsOut) {
  WriteFile(Path("i.tsv"), "I1\tA\tn\t01\n");
  WriteFile(Path("t.tsv"), "T1\tn\tA\n");
  HostConfig().Set(kFileSection, kInvestorFileKey, Path("i.tsv"));
  HostConfig().Set(kFileSection, kTraderFileKey, Path("t.tsv"));
  CWORKCLASS w;
  ASSERT_EQ(0, w.InitWork(&HostConfig()));
  const std::vector<Call> day1 = {Sends(kInvestorFn, "I1"),
                                  Sends(kTraderFn, "T1"), Through()};
  EXPECT_EQ(day1, Ticks(w, 3));

  // Same day: changed files are not read again.
  WriteFile(Path("i.tsv"), "I2\tA\tn\t01\nI3\tA\tn\t01\n");
  std::filesystem::remove(Path("t.tsv"));
  EXPECT_EQ(day1, Ticks(w, 3));

  // Next day: investors reloaded; traders fail to load and do not step.
  PlatformSetTestDate(2020, 11, 6);
  EXPECT_EQ((std::vector<Call>{Sends(kInvestorFn, "I2"),
                               Sends(kInvestorFn, "I3"), Through()}),
            Ticks(w, 3));
  // The trader file comes back: loaded at the next call, in its turn.
  WriteFile(Path("t.tsv"), "T2\tn\tA\n");
  EXPECT_EQ(
      (std::vector<Call>{Sends(kInvestorFn, "I2"), Sends(kInvestorFn, "I3"),
                         Sends(kTraderFn, "T2"), Through()}),
      Ticks(w, 4));
}

}  // namespace
