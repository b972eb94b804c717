// The log channel and the stored callbacks: prefix, levels, the third
// argument, silence at a negative level, and a missing callback.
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

TEST_F(LogChannelTest, SendWithoutCallbackFailsWithoutCalling) {
  CallbackRegister(CALLBACK_TYPE_SEND, nullptr);
  EXPECT_EQ(SEND_NO_CALLBACK, SendToHost("x", 1));
}

}  // namespace
