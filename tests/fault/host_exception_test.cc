// A host whose own calls throw: a configuration lookup or the send callback
// throwing a std::runtime_error or an int, at set-up and in the middle of a
// pass, and a log callback that throws at every line. No exception reaches
// the host: the export answers as for a failure, with its one line, and the
// module goes on as if that call had not been made.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "host_link/wire.h"
#include "tests/fault/fault_fixture.h"

namespace tavrink_fault {
namespace {

using tavrink_test::Recorder;

// The host's service that throws: its name ("send" for the send callback,
// "section/key" for a configuration lookup), at which of its calls (from
// 1), and what.
struct Throw {
  std::string strSite;
  int nNth;
  bool bStdException;  // a std::runtime_error, else an int
};

Throw g_throw;
int g_nSeen = 0;

void Arm(const Throw& t) {
  g_throw = t;
  g_nSeen = 0;
}

void Disarm() { Arm(Throw{"", 0, false}); }

void ThrowIfArmed(const std::string& strSite) {
  if (strSite != g_throw.strSite || ++g_nSeen != g_throw.nNth) return;
  if (g_throw.bStdException) throw std::runtime_error("host fault");
  throw 7;
}

// Answers from the fixture's configuration, but throws as armed.
class ThrowingConfig : public IHostConfig {
 public:
  explicit ThrowingConfig(tavrink_test::FakeConfig* pInner)
      : m_pInner(pInner) {}
  const char* TAVRINK_METHOD GetConfigString(
      const char* section, const char* key, const char* defaultValue) override {
    ThrowIfArmed(std::string(section) + "/" + key);
    return m_pInner->GetConfigString(section, key, defaultValue);
  }
  int TAVRINK_METHOD GetConfigInt(const char* section, const char* key,
                                  int defaultValue) override {
    ThrowIfArmed(std::string(section) + "/" + key);
    return m_pInner->GetConfigInt(section, key, defaultValue);
  }

 private:
  tavrink_test::FakeConfig* m_pInner;
};

int TAVRINK_CALL ThrowingSend(const char* buffer, int length, int a, int b,
                              int c) {
  ThrowIfArmed("send");
  return Recorder::OnSend(buffer, length, a, b, c);
}

// Takes every line, then throws.
int TAVRINK_CALL ThrowingLog(const char* text, int level, int third) {
  Recorder::OnLog(text, level, third);
  if (g_throw.bStdException) throw std::runtime_error("log fault");
  throw 7;
}

const Line kTimeCallLine{8, "[TimeCall] 发生异常,返回码1."};
const Line kInitLine{8, "[InitHQScan] 发生异常,返回码-1."};

class HostExceptionTest : public FaultTest {
 protected:
  void SetUp() override {
    FaultTest::SetUp();
    Disarm();
    CallbackRegister(CALLBACK_TYPE_SEND,
                     reinterpret_cast<void*>(&ThrowingSend));
    Configure(kMemberFileKey, "m.xml", MemberXml({"1", "2"}));
    Configure(kInvestorFileKey, "i.tsv", "I1\tA1\tn\t01\nI2\tA2\tn\t02\n");
    Configure(kTraderFileKey, "t.tsv", "T1\tn\tA1\n");
  }
  void TearDown() override {
    Disarm();
    FaultTest::TearDown();
  }

  // The configuration to hand to InitHQScan (lives as long as the process).
  static ThrowingConfig& Throwing() {
    static ThrowingConfig config(&HostConfig());
    return config;
  }

  // A set-up and n timer calls from the start of the day.
  static std::vector<Step> Day(int n) {
    g_iSendStage = STAGE_MODULE_LOADED;
    EXPECT_EQ(0, InitHQScan(0, 0, 0, &Throwing()));
    TakeLines();
    std::vector<Step> steps = Steps(n);
    ReleaseHQScan();
    TakeLines();
    return steps;
  }

  // Timer calls up to the first that answers 1; what they sent.
  static std::vector<Record> PassSent() {
    std::vector<Record> records;
    for (int i = 0; i < 20; ++i) {
      const Call call = Tick();
      records.insert(records.end(), call.vecSent.begin(), call.vecSent.end());
      if (call.iResult == 1) return records;
    }
    ADD_FAILURE() << "the pass did not end";
    return records;
  }

  static std::vector<Record> AllSent(const std::vector<Step>& steps) {
    std::vector<Record> records;
    for (const Step& s : steps)
      records.insert(records.end(), s.call.vecSent.begin(),
                     s.call.vecSent.end());
    return records;
  }
  static std::vector<int> Results(const std::vector<Step>& steps) {
    std::vector<int> results;
    for (const Step& s : steps) results.push_back(s.call.iResult);
    return results;
  }
};

// The timer call in which the host throws answers 1 with its line; the step
// that was under way is made again at the next call, so that the day sends
// the same records in the same order, none lost and none twice.
TEST_F(HostExceptionTest, TimerCallThatMeetsAThrowIsMadeAgain) {
  const int nCalls = 10;  // two passes
  const std::vector<Step> reference = Day(nCalls);
  ASSERT_EQ(Sends(kMemberFn, "1"), reference[0].call);
  for (const Step& s : reference) EXPECT_TRUE(s.lines.empty());

  const struct {
    const char* pName;
    const char* pSite;
    int nNth;
  } cases[] = {
      {"enable switch, third call", "exchange_enable/tavrink.dll_2_enable", 3},
      {"date check switch, second member", "init_date/check_init_date", 2},
      {"first send", "send", 1},
      // The member feed is through; the first investor's send throws.
      {"send after the last member", "send", 3},
      {"send in the second pass", "send", 7},
  };
  for (const auto& c : cases) {
    for (const bool bStd : {true, false}) {
      SCOPED_TRACE(std::string(c.pName) + (bStd ? ", runtime_error" : ", int"));
      Arm(Throw{c.pSite, c.nNth, bStd});
      const std::vector<Step> steps = Day(nCalls + 1);
      std::vector<Step> rest;
      int nFailed = 0;
      for (const Step& s : steps) {
        if (s.lines == std::vector<Line>{kTimeCallLine}) {
          EXPECT_EQ(1, s.call.iResult);
          ++nFailed;
        } else {
          EXPECT_TRUE(s.lines.empty());
          rest.push_back(s);
        }
      }
      EXPECT_EQ(1, nFailed);
      EXPECT_EQ(Results(reference), Results(rest));
      EXPECT_EQ(AllSent(reference), AllSent(steps));
    }
  }
}

// A set-up in which the host throws answers -1 with its line and without
// "初始化完成!". It follows a set-up whose feeds are all gone; the feeds made
// before the throw work, none is half made, and the next set-up is whole.
TEST_F(HostExceptionTest, SetUpThatMeetsAThrowFailsAndTheNextIsWhole) {
  const std::vector<Step> reference = Day(5);  // one pass
  const struct {
    const char* pName;
    const char* pSite;
    int nNth;
    std::vector<Record> vecSentAfter;  // one pass of the feeds made
  } cases[] = {
      {"the coordinator's member lookup", "qarn/bondmbrinfo", 1, {}},
      {"the member feed's own lookup", "qarn/bondmbrinfo", 2, {}},
      {"the trader feed's own lookup",
       "qarn/bondtradeinfo",
       2,
       {{kMemberFn, "1"},
        {kMemberFn, "2"},
        {kInvestorFn, "I1"},
        {kInvestorFn, "I2"}}},
  };
  for (const auto& c : cases) {
    for (const bool bStd : {true, false}) {
      SCOPED_TRACE(std::string(c.pName) + (bStd ? ", runtime_error" : ", int"));
      g_iSendStage = STAGE_MODULE_LOADED;
      ASSERT_EQ(0, InitHQScan(0, 0, 0, &Throwing()));
      TakeLines();
      Arm(Throw{c.pSite, c.nNth, bStd});
      EXPECT_EQ(-1, InitHQScan(0, 0, 0, &Throwing()));
      const std::vector<Line> lines = TakeLines();
      ASSERT_FALSE(lines.empty());
      EXPECT_EQ(Line(2, "初始化开始!"), lines.front());
      EXPECT_EQ(kInitLine, lines.back());
      for (const Line& l : lines) EXPECT_NE("初始化完成!", l.second);

      EXPECT_EQ(c.vecSentAfter, PassSent());
      EXPECT_TRUE(TakeLines().empty());

      const std::vector<Step> day = Day(5);
      EXPECT_EQ(Results(reference), Results(day));
      EXPECT_EQ(AllSent(reference), AllSent(day));
    }
  }
}

// A log callback that throws loses its own line and nothing else: every
// line still reaches it, and the day's results and records are those of a
// host whose log callback returns.
TEST_F(HostExceptionTest, LogCallbackThatThrowsLosesNothingElse) {
  const std::vector<Step> reference = Day(10);
  for (const bool bStd : {true, false}) {
    SCOPED_TRACE(bStd ? "runtime_error" : "int");
    g_throw.bStdException = bStd;
    CallbackRegister(CALLBACK_TYPE_LOG, reinterpret_cast<void*>(&ThrowingLog));
    g_iSendStage = STAGE_MODULE_LOADED;
    EXPECT_EQ(0, InitHQScan(0, 0, 0, &Throwing()));
    const std::vector<Line> setUp = TakeLines();
    EXPECT_EQ((std::vector<Line>{{2, "初始化开始!"}, {2, "初始化完成!"}}),
              setUp);
    const std::vector<Step> steps = Steps(10);
    // A member file of another trading day: two lines and the investors'
    // turn in the same call.
    HostConfig().SetInt(kInitDateSection, kCheckDateKey, 1);
    HostConfig().Set(kInitDateSection, kTradingDateKey, "20201105");
    EXPECT_EQ(Sends(kInvestorFn, "I1"), Tick());
    HostConfig().Erase(kInitDateSection, kCheckDateKey);
    ReleaseHQScan();
    const std::vector<Line> rest = TakeLines();
    InstallCallbacks();
    EXPECT_EQ(Results(reference), Results(steps));
    EXPECT_EQ(AllSent(reference), AllSent(steps));
    ASSERT_EQ(3u, rest.size());
    EXPECT_EQ(4, rest[0].first);  // the dates differ
    EXPECT_EQ(8, rest[1].first);  // the member step held back
    EXPECT_EQ(Line(2, "释放资源退出完闭!"), rest[2]);
  }
}

}  // namespace
}  // namespace tavrink_fault
