// The messaging library failing and the host's callbacks missing, through
// whole passes of the module's exports: every record's failure has its
// lines, the results follow the pass as if all went well, nothing is sent
// that should not be, and the next pass after the fault sends everything.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host_link/wire.h"
#include "stand_ins/korvex/korvex_control.h"
#include "tests/fault/fault_fixture.h"

namespace tavrink_fault {
namespace {

using tavrink_test::Recorder;

std::vector<Line> operator+(std::vector<Line> a, const std::vector<Line>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class LibraryFaultTest : public FaultTest {
 protected:
  void SetUp() override {
    FaultTest::SetUp();
    Configure(kMemberFileKey, "m.xml", MemberXml({"1", "2"}));
    Configure(kInvestorFileKey, "i.tsv", "I1\tA1\tn\t01\nI2\tA2\tn\t02\n");
    Configure(kTraderFileKey, "t.tsv", "T1\tn\tA1\n");
    m_nLive = KorvexLiveObjects();
  }

  // A pass of two members, two investors and a trader in which every
  // member record logs m and every roster record logs r, and nothing is
  // sent: the calls return what a pass that sends returns.
  static std::vector<Step> FailingPass(const std::vector<Line>& m,
                                       const std::vector<Line>& r) {
    return {{Call{0, {}}, m},
            {Call{0, {}}, m + r},
            {Call{0, {}}, r},
            {Call{0, {}}, r},
            {Through(), {}}};
  }
  // The same pass with everything sent and nothing logged.
  static std::vector<Step> CleanPass() {
    return {{Sends(kMemberFn, "1"), {}},
            {Call{0, {{kMemberFn, "2"}, {kInvestorFn, "I1"}}}, {}},
            {Sends(kInvestorFn, "I2"), {}},
            {Sends(kTraderFn, "T1"), {}},
            {Through(), {}}};
  }

  int m_nLive = 0;
};

// The packer or the bus message cannot be made at set-up: each feed logs
// its failure and the coordinator its code; the feeds stay, take their
// records pass after pass without sending, and release what they made.
TEST_F(LibraryFaultTest, MessagingObjectsMissingFromSetUpOnFailEveryRecord) {
  const struct {
    int iFault;
    const char* pMemberInit;
    const char* pRosterInit;
    int iCode;
    int nLiveAfterInit;  // packers made before the message failed
    std::vector<Line> member;
  } cases[] = {
      {KORVEX_FAULT_NO_PACKER,
       "[CDealXyhg::Init] 创建打包器失败!",
       "[DealJyxx::Init] 创建打包器失败!",
       -1,
       0,
       {{8, "[CDealXyhg::PackJysInfo]入参为空！"},
        {8, "[CDealXyhg::SendJysInfo]指针m_IF2PackerV2或m_pESBMessge为空!"},
        {8, "[CDealXyhg::DealTimeCall] SendJysInfo 失败!, 返回错误码：-1"}}},
      {KORVEX_FAULT_NO_MESSAGE,
       "[CDealXyhg::Init] 创建ESB包失败!",
       "[DealJyxx::Init] 创建ESB包失败!",
       -2,
       3,
       {{8, "[CDealXyhg::SendJysInfo]指针m_IF2PackerV2或m_pESBMessge为空!"},
        {8, "[CDealXyhg::DealTimeCall] SendJysInfo 失败!, 返回错误码：-1"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.iFault);
    g_iSendStage = STAGE_MODULE_LOADED;
    KorvexSetFault(c.iFault);
    EXPECT_EQ(0, InitHQScan(0, 0, 0, &Config()));
    KorvexSetFault(KORVEX_FAULT_NONE);
    const std::string strCode = std::to_string(c.iCode) + ".";
    EXPECT_EQ((std::vector<Line>{
                  {2, "初始化开始!"},
                  {8, c.pMemberInit},
                  {8, "[CDealXyhg::Init] 交易商初始化失败,返回码" + strCode},
                  {8, c.pRosterInit},
                  {8, "[CDealJyxx::Init] 交易主体初始化失败,返回码" + strCode},
                  {8, c.pRosterInit},
                  {8, "[CDealJyxx::Init] 交易员初始化失败,返回码" + strCode},
                  {2, "初始化完成!"}}),
              TakeLines());
    EXPECT_EQ(m_nLive + c.nLiveAfterInit, KorvexLiveObjects());

    const std::vector<Step> pass =
        FailingPass(c.member, {{8, "[DealJyxx::SendInfo] 入参为空!"}});
    EXPECT_EQ(pass, Steps(5));
    EXPECT_EQ(pass, Steps(5)) << "pass 2";
    ReleaseHQScan();
    TakeLines();
    EXPECT_EQ(m_nLive, KorvexLiveObjects());
  }
}

// A record's pack or message fails while the fault lasts, and a missing
// send callback fails every send: each record logs its lines and is taken,
// the pass ends as usual, and the first pass after it sends every record.
TEST_F(LibraryFaultTest, FailingRecordsThroughWholePassesAreTakenAndLogged) {
  const std::vector<Line> noPack = {
      {8, "[CDealXyhg::SendJysInfo] GetPackBuf失败!"},
      {8, "[CDealXyhg::DealTimeCall] SendJysInfo 失败!, 返回错误码：-1"}};
  const std::vector<Line> noMessage = {
      {8, "[CDealXyhg::SendJysInfo] GetESBBuffer失败!"},
      {8, "[CDealXyhg::DealTimeCall] SendJysInfo 失败!, 返回错误码：-2"}};
  const std::vector<Line> rosterNoPack = {
      {8, "[DealJyxx::SendInfo] pack数据为空!"}};
  const std::vector<Line> rosterNoMessage = {
      {8, "[DealJyxx::SendInfo] ESBMsg数据为空!"}};
  const struct {
    const char* pName;
    int iFault;  // KORVEX_FAULT_NONE: no send callback instead
    std::vector<Line> member;
    std::vector<Line> roster;
  } cases[] = {
      {"pack size 0", KORVEX_FAULT_PACK_SIZE_ZERO, noPack, rosterNoPack},
      {"no pack buffer", KORVEX_FAULT_PACK_NO_BUFFER, noPack, rosterNoPack},
      {"no pack field", KORVEX_FAULT_NO_FIELD, noMessage, rosterNoMessage},
      {"message length 0", KORVEX_FAULT_MESSAGE_LEN_ZERO, noMessage,
       rosterNoMessage},
      {"no message buffer", KORVEX_FAULT_MESSAGE_NO_BUFFER, noMessage,
       rosterNoMessage},
      {"no send callback",
       KORVEX_FAULT_NONE,
       {{8, "[CDealXyhg::DealTimeCall] SendJysInfo 失败!, 返回错误码：-3"}},
       {{8, "[DealJyxx::SendInfo] 发送回调为空!"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pName);
    g_iSendStage = STAGE_MODULE_LOADED;
    ASSERT_EQ(0, InitHQScan(0, 0, 0, &Config()));
    TakeLines();
    if (c.iFault != KORVEX_FAULT_NONE)
      KorvexSetFault(c.iFault);
    else
      CallbackRegister(CALLBACK_TYPE_SEND, nullptr);
    const std::vector<Step> pass = FailingPass(c.member, c.roster);
    EXPECT_EQ(pass, Steps(5));
    EXPECT_EQ(pass, Steps(5)) << "pass 2";
    KorvexSetFault(KORVEX_FAULT_NONE);
    InstallCallbacks();
    EXPECT_EQ(CleanPass(), Steps(5));
    ReleaseHQScan();
    TakeLines();
    EXPECT_EQ(m_nLive, KorvexLiveObjects());
  }
}

// Without a log callback the module goes about its day unheard: the same
// results and messages, and no call made through a null pointer.
TEST_F(LibraryFaultTest, MissingCallbacksCrashNothing) {
  const struct {
    const char* pName;
    bool bSend;
  } cases[] = {{"no log callback", true}, {"no callback at all", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pName);
    g_iSendStage = STAGE_MODULE_LOADED;
    CallbackRegister(CALLBACK_TYPE_LOG, nullptr);
    if (!c.bSend) CallbackRegister(CALLBACK_TYPE_SEND, nullptr);
    // A file that does not load, a member file of another trading day: a
    // day of log lines that go nowhere.
    Configure(kTraderFileKey, "t.tsv", "T1\tn\tA1\n");
    HostConfig().Set(kFileSection, kInvestorFileKey, Path("absent.tsv"));
    EXPECT_EQ(0, InitHQScan(0, 0, 0, &Config()));
    std::vector<Call> day = {Sends(kMemberFn, "1"),
                             Call{0, {{kMemberFn, "2"}, {kTraderFn, "T1"}}},
                             Through(),
                             // members held back: the name has no date
                             Sends(kTraderFn, "T1"), Through()};
    if (!c.bSend)
      for (Call& call : day) call.vecSent.clear();
    EXPECT_EQ(std::vector<Call>(day.begin(), day.begin() + 3), Ticks(3));
    HostConfig().SetInt(kInitDateSection, kCheckDateKey, 1);
    HostConfig().Set(kInitDateSection, kTradingDateKey, "20201105");
    EXPECT_EQ(std::vector<Call>(day.begin() + 3, day.end()), Ticks(2));
    HostConfig().Erase(kInitDateSection, kCheckDateKey);
    ReleaseHQScan();
    EXPECT_TRUE(Recorder::Logs().empty());
    InstallCallbacks();
  }
}

}  // namespace
}  // namespace tavrink_fault
