// The exports as the host calls them: set-up and release with their
// notices, callback registration by type, and the constants of the exports
// that do nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host_link/host_api.h"
#include "host_link/log_channel.h"
#include "host_link/module_state.h"
#include "host_link/wire.h"
#include "tests/support/module_fixture.h"

namespace {

using tavrink_test::ModuleTest;
using tavrink_test::Recorder;

class ExportsTest : public ModuleTest {};

TEST_F(ExportsTest, InitAndReleaseLogTheirNotices) {
  HostConfig().Set(kFileSection, kMemberFileKey, "");
  EXPECT_EQ(0, InitHQScan(0, 0, 0, &HostConfig()));
  ReleaseHQScan();
  const std::vector<std::string> expected = {
      "初始化开始!",
      "市场交易商文件路径信息配置为空，请检查!",
      "市场交易主体文件路径信息配置为空，请检查!",
      "市场交易员文件路径信息配置为空，请检查!",
      "初始化完成!",
      "释放资源退出完闭!"};
  EXPECT_EQ(expected, Recorder::LogTexts());
  for (const auto& line : Recorder::Logs()) EXPECT_EQ(2, line.iLevel);
}

// After ReleaseHQScan a timer call loads and sends nothing, but still asks
// the configuration object of the last set-up for the enable switch, as
// the header tells the host.
TEST_F(ExportsTest, TimerCallAfterReleaseAsksOnlyTheEnableSwitch) {
  HostConfig().Set(kFileSection, kInvestorFileKey, "/nonexistent/i.tsv");
  EXPECT_EQ(0, InitHQScan(0, 0, 0, &HostConfig()));
  ReleaseHQScan();
  for (const int iEnabled : {1, 0}) {
    HostConfig().SetInt(kEnableSection, kEnableKey, iEnabled);
    Recorder::Logs().clear();
    Recorder::Sent().clear();
    HostConfig().vecLookups.clear();
    EXPECT_EQ(1, TimeCall(0));
    EXPECT_TRUE(Recorder::Sent().empty());
    EXPECT_EQ(std::vector<std::string>{std::string(kEnableSection) + "/" +
                                       kEnableKey},
              HostConfig().vecLookups);
    EXPECT_EQ(iEnabled ? std::vector<std::string>{}
                       : std::vector<std::string>{"债券抵押市场未勾选，"
                                                  "债券抵押文件信息将不转入"
                                                  "后台!"},
              Recorder::LogTexts());
  }
}

TEST_F(ExportsTest, InitWithoutConfigurationLogsOnlyTheStart) {
  EXPECT_EQ(-1, InitHQScan(0, 0, 0, nullptr));
  EXPECT_EQ(std::vector<std::string>{"初始化开始!"}, Recorder::LogTexts());
}

// Recorders for registration tests: which callback was called.
int g_iFirstCalls = 0;
int g_iSecondCalls = 0;
int TAVRINK_CALL FirstSend(const char*, int, int, int, int) {
  return ++g_iFirstCalls;
}
int TAVRINK_CALL SecondSend(const char*, int, int, int, int) {
  return ++g_iSecondCalls;
}

TEST_F(ExportsTest, RegistrationByType) {
  g_iFirstCalls = g_iSecondCalls = 0;
  EXPECT_EQ(0, CallbackRegister(1, reinterpret_cast<void*>(&FirstSend)));
  EXPECT_EQ(0, CallbackRegister(1, reinterpret_cast<void*>(&SecondSend)));
  // Other types store nothing and change neither callback.
  for (int iType : {0, 3, -1, 100})
    EXPECT_EQ(-1, CallbackRegister(iType, reinterpret_cast<void*>(&FirstSend)));
  EXPECT_EQ(0, SendToHost("x", 1));
  EXPECT_EQ(0, g_iFirstCalls);
  EXPECT_EQ(1, g_iSecondCalls);
  TVK_LOG(LOG_NOTICE, "still the recorder");
  EXPECT_EQ(1u, Recorder::Logs().size());
}

TEST(Exports, ConstantsOfTheIdleExports) {
  EXPECT_EQ(0, StartScan(1, 2, 3, 4));
  EXPECT_EQ(0, DemandStock(1, 2, 3, 4));
  EXPECT_EQ(1, RealCall());
  EXPECT_EQ(0, SpecialDeal(7));
  StopScan();
}

}  // namespace
