// The log channel and callback registration: prefix, levels, the third
// argument, silence at a negative level, and registration by type.
#include "host_link/log_channel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host_link/module_state.h"
#include "tests/support/module_fixture.h"

namespace {

using tavrink_test::ModuleTest;
using tavrink_test::Recorder;

class LogChannelTest : public ModuleTest {};

TEST_F(LogChannelTest, PrefixesTheLineAndPassesLevelAndThree) {
  TVK_LOG(LOG_WARN, "text " << -2 << " end");
  ASSERT_EQ(1u, Recorder::Logs().size());
  EXPECT_EQ("tavrink.dll...text -2 end", Recorder::Logs()[0].strText);
  EXPECT_EQ(4, Recorder::Logs()[0].iLevel);
  EXPECT_EQ(3, Recorder::Logs()[0].iThird);
}

TEST_F(LogChannelTest, CallersTextIsNeverWritten) {
  // A caller's buffer sized exactly to its text: the prefixed line must be
  // built elsewhere.
  const std::string text(1023, 'p');
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back('\0');
  WriteLog(buffer.data(), LOG_FAIL, 0, 3, 3);
  EXPECT_EQ(text, std::string(buffer.data()));
  ASSERT_EQ(1u, Recorder::Logs().size());
  EXPECT_EQ("tavrink.dll..." + text, Recorder::Logs()[0].strText);
}

TEST_F(LogChannelTest, NegativeLevelSilencesEverySite) {
  g_iLogLevel = -1;
  // Nothing configured: InitHQScan would log notices.
  EXPECT_EQ(0, InitHQScan(0, 0, 0, &HostConfig()));
  EXPECT_EQ(1, TimeCall(0));  // market not enabled: a level-4 line
  ReleaseHQScan();
  EXPECT_TRUE(Recorder::Logs().empty());
}

TEST_F(LogChannelTest, WithoutLogCallbackLinesAreDropped) {
  CallbackRegister(CALLBACK_TYPE_LOG, nullptr);
  TVK_LOG(LOG_NOTICE, "dropped");  // must not crash
  EXPECT_TRUE(Recorder::Logs().empty());
}

TEST_F(LogChannelTest, InitAndReleaseLogTheirNotices) {
  HostConfig().Set("qarn", "bondmbrinfo", "");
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

TEST_F(LogChannelTest, InitWithoutConfigurationLogsOnlyTheStart) {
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

TEST_F(LogChannelTest, RegistrationByType) {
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

TEST_F(LogChannelTest, SendWithoutCallbackFailsWithoutCalling) {
  CallbackRegister(CALLBACK_TYPE_SEND, nullptr);
  EXPECT_EQ(SEND_NO_CALLBACK, SendToHost("x", 1));
}

TEST(Exports, ConstantsOfTheIdleExports) {
  EXPECT_EQ(0, StartScan(1, 2, 3, 4));
  EXPECT_EQ(0, DemandStock(1, 2, 3, 4));
  EXPECT_EQ(1, RealCall());
  EXPECT_EQ(0, SpecialDeal(7));
  StopScan();
}

}  // namespace
