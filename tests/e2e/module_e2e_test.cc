// Loads the built module by path, as the host does, and drives it through
// its ten exports only. Every test case gets a freshly loaded module (ctest
// runs each case in a process of its own).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "plugin/host_api.h"
#include "stand_ins/korvex/decoder.h"
#include "tests/support/fake_host.h"
#include "tests/support/sent_messages.h"

namespace {

using tavrink_test::FakeConfig;
using tavrink_test::Recorder;

typedef int(TAVRINK_CALL* PFN_INIT)(int, int, int, IHostConfig*);
typedef void(TAVRINK_CALL* PFN_VOID)(void);
typedef int(TAVRINK_CALL* PFN_INT4)(int, int, int, int);
typedef int(TAVRINK_CALL* PFN_INT1)(int);
typedef int(TAVRINK_CALL* PFN_INT0)(void);
typedef int(TAVRINK_CALL* PFN_PROPERTY)(char*, char*, char*, char*, char*,
                                        char*, char*);

const char* const kExports[] = {
    "InitHQScan",       "ReleaseHQScan", "StartScan", "StopScan",
    "CallbackRegister", "DemandStock",   "RealCall",  "TimeCall",
    "GetNewProperty",   "SpecialDeal"};

// The module as the host sees it: ten entry points and nothing else.
class LoadedModule : public ::testing::Test {
 protected:
  void SetUp() override {
    g_iLogLevel = 0;
    m_pModule = PlatformLoadModule(TAVRINK_MODULE_PATH);
    ASSERT_NE(nullptr, m_pModule) << PlatformModuleError();
    for (const char* pName : kExports)
      ASSERT_NE(nullptr, PlatformModuleSymbol(m_pModule, pName)) << pName;
    Init = Sym<PFN_INIT>("InitHQScan");
    Release = Sym<PFN_VOID>("ReleaseHQScan");
    Register = Sym<tavrink_test::PFN_CALLBACK_REGISTER>("CallbackRegister");
    Time = Sym<PFN_INT1>("TimeCall");
    Property = Sym<PFN_PROPERTY>("GetNewProperty");
    Recorder::Install(Register);
  }
  void TearDown() override {
    // Unloading destroys the coordinator, which deletes any feed left.
    PlatformUnloadModule(m_pModule);
  }
  template <typename Fn>
  Fn Sym(const char* pName) {
    return reinterpret_cast<Fn>(PlatformModuleSymbol(m_pModule, pName));
  }

  // A configuration naming the three files of dir, market enabled.
  void ConfigureFiles(const std::string& dir) {
    m_config.Set("qarn", "bondmbrinfo", dir + "/bondmbrinfo.xml");
    m_config.Set("qarn", "bondinvestorinfo", dir + "/bondinvestorinfo.tsv");
    m_config.Set("qarn", "bondtradeinfo", dir + "/bondtraderinfo.tsv");
    m_config.SetInt("exchange_enable", "tavrink.dll_2_enable", 1);
    tavrink_test::WriteFile(
        dir + "/bondmbrinfo.xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Members>\n"
        "  <Member><MemberID>9</MemberID><MemberName>Nine</MemberName>"
        "<MemberShortName>N</MemberShortName></Member>\n"
        "  <Member><MemberID>10</MemberID><MemberName>Ten</MemberName>"
        "</Member>\n</Members>\n");
    tavrink_test::WriteFile(dir + "/bondinvestorinfo.tsv",
                            "I1\tA1\tInvestor one\t01\r\nI2\tA2\tTwo\t02\r\n");
    tavrink_test::WriteFile(
        dir + "/bondtraderinfo.tsv",
        "T1\tTrader one\tA1\nT2\tTrader two\tA2\nT3\tT\tA3\n");
  }

  // Function numbers of the messages sent so far, in order.
  std::vector<int> SentFunctions() {
    std::vector<int> v;
    for (const auto& m : Recorder::Sent())
      v.push_back(tavrink_test::DecodeSent(m).iFunctionNo);
    return v;
  }

  // Timer calls until one returns 1 (a pass complete); at most nMax.
  int RunPass(int nMax) {
    for (int i = 1; i <= nMax; ++i)
      if (Time(0) == 1) return i;
    return -1;
  }

  void* m_pModule = nullptr;
  PFN_INIT Init = nullptr;
  PFN_VOID Release = nullptr;
  tavrink_test::PFN_CALLBACK_REGISTER Register = nullptr;
  PFN_INT1 Time = nullptr;
  PFN_PROPERTY Property = nullptr;
  FakeConfig m_config;
};

TEST_F(LoadedModule, TimerBeforeSetUpReturnsOneAndLogsNothing) {
  EXPECT_EQ(1, Time(0));
  EXPECT_TRUE(Recorder::Logs().empty());
  EXPECT_TRUE(Recorder::Sent().empty());
}

TEST_F(LoadedModule, IdleExportsAnswerTheirConstants) {
  EXPECT_EQ(0, Sym<PFN_INT4>("StartScan")(1, 2, 3, 4));
  EXPECT_EQ(0, Sym<PFN_INT4>("DemandStock")(1, 2, 3, 4));
  EXPECT_EQ(1, Sym<PFN_INT0>("RealCall")());
  EXPECT_EQ(0, Sym<PFN_INT1>("SpecialDeal")(0));
  Sym<PFN_VOID>("StopScan")();
  EXPECT_EQ(-1, Register(3, nullptr));
}

TEST_F(LoadedModule, PropertiesThroughTheExport) {
  char market[15], module[12], version[9], fourth[2], untouched[4] = "abc";
  char code[100];
  std::vector<char> table(3 * 3172, 'x');
  ASSERT_EQ(0, Property(market, module, version, fourth, untouched, code,
                        table.data()));
  EXPECT_STREQ("tavrink.dll", module);
  EXPECT_STREQ("V8.0.9.1", version);
  EXPECT_STREQ("2", fourth);
  EXPECT_STREQ("abc", untouched);
  EXPECT_STREQ("qarn", code);
  EXPECT_STREQ("bondtradeinfo", table.data() + 2 * 3172);
  EXPECT_STREQ("bondtraderinfo.tsv", table.data() + 2 * 3172 + 1124);
}

TEST_F(LoadedModule, SetUpWithoutConfigurationFails) {
  EXPECT_EQ(-1, Init(0, 0, 0, nullptr));
  EXPECT_EQ(std::vector<std::string>{"初始化开始!"}, Recorder::LogTexts());
  EXPECT_EQ(1, Time(0));  // still no configuration object, no feeds
}

TEST_F(LoadedModule, DisabledMarketSendsNothing) {
  ConfigureFiles(tavrink_test::MakeTempDir("e2e_disabled"));
  m_config.Erase("exchange_enable", "tavrink.dll_2_enable");
  ASSERT_EQ(0, Init(0, 0, 0, &m_config));
  Recorder::Clear();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(1, Time(0));
  EXPECT_TRUE(Recorder::Sent().empty());
  ASSERT_EQ(3u, Recorder::Logs().size());
  for (const auto& line : Recorder::Logs()) {
    EXPECT_EQ("tavrink.dll...债券抵押市场未勾选，债券抵押文件信息将不转入后台!",
              line.strText);
    EXPECT_EQ(4, line.iLevel);
  }
}

TEST_F(LoadedModule, NegativeLogLevelSilencesTheWholeRun) {
  ConfigureFiles(tavrink_test::MakeTempDir("e2e_silent"));
  g_iLogLevel = -1;
  ASSERT_EQ(0, Init(0, 0, 0, &m_config));
  EXPECT_GT(RunPass(20), 0);
  Release();
  EXPECT_TRUE(Recorder::Logs().empty());
  EXPECT_FALSE(Recorder::Sent().empty());
}

TEST_F(LoadedModule, PassesSendMembersThenInvestorsThenTraders) {
  ConfigureFiles(tavrink_test::MakeTempDir("e2e_pass"));
  ASSERT_EQ(0, Init(0, 0, 0, &m_config));
  const std::vector<int> onePass = {112236, 112236, 112237, 112237,
                                    112238, 112238, 112238};
  // One record per call; the call after a feed's last record moves on to
  // the next feed in the same call, so 7 records take 7 calls.
  EXPECT_EQ(7, RunPass(50));
  EXPECT_EQ(onePass, SentFunctions());
  // Every pass of the day sends every record again.
  Recorder::Clear();
  EXPECT_EQ(7, RunPass(50));
  EXPECT_EQ(onePass, SentFunctions());
  for (const auto& m : Recorder::Sent()) {
    EXPECT_EQ(0, m.iArg3);
    EXPECT_EQ(0, m.iArg4);
    EXPECT_EQ(1, m.iArg5);
  }
}

TEST_F(LoadedModule, NewSetUpOnTheSameDayLoadsAndSendsAgain) {
  ConfigureFiles(tavrink_test::MakeTempDir("e2e_reinit"));
  ASSERT_EQ(0, Init(0, 0, 0, &m_config));
  ASSERT_EQ(7, RunPass(50));
  Release();
  ASSERT_EQ(0, Init(0, 0, 0, &m_config));
  Recorder::Clear();
  EXPECT_EQ(7, RunPass(50));
  EXPECT_EQ(7u, Recorder::Sent().size());
}

TEST_F(LoadedModule, SecondSetUpWithoutReleaseReplacesTheFeeds) {
  ConfigureFiles(tavrink_test::MakeTempDir("e2e_twice"));
  ASSERT_EQ(0, Init(0, 0, 0, &m_config));
  ASSERT_EQ(7, RunPass(50));
  ASSERT_EQ(0, Init(0, 0, 0, &m_config));
  Recorder::Clear();
  EXPECT_EQ(7, RunPass(50));
  EXPECT_EQ(7u, Recorder::Sent().size());
}

// Member files crafted to nest some 12,000 levels deep in ways that a scan
// of the bytes misses: refused with the load's line, on a thread with the
// 1 MiB stack of a host thread, parse and clean-up alike.
TEST_F(LoadedModule, CraftedDeepMemberFilesAreRefusedOnAHostThreadsStack) {
  const std::string dir = tavrink_test::MakeTempDir("e2e_deep");
  m_config.Set("qarn", "bondmbrinfo", dir + "/m.xml");
  m_config.SetInt("exchange_enable", "tavrink.dll_2_enable", 1);
  const struct {
    const char* pName;
    std::string strUnit;
  } cases[] = {
      {"byte 0x7F as a name", "<\x7F>"},
      {"quote inside a sequence", "<a k=\"\xF0\"x'\"><b>"},
      {"end tag inside a sequence", "<a>\xF0</x>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pName);
    std::string strFile;
    for (int i = 0; i < 12000; ++i) strFile += c.strUnit;
    tavrink_test::WriteFile(dir + "/m.xml", strFile);
    Recorder::Clear();
    struct Run {
      PFN_INIT Init;
      PFN_INT1 Time;
      PFN_VOID Release;
      IHostConfig* pConfig;
      int iInit, iTime;
    } run = {Init, Time, Release, &m_config, -9, -9};
    ASSERT_TRUE(PlatformRunWithStack(
        1 << 20,
        [](void* p) {
          Run* pRun = static_cast<Run*>(p);
          pRun->iInit = pRun->Init(0, 0, 0, pRun->pConfig);
          pRun->iTime = pRun->Time(0);
          pRun->Release();
        },
        &run));
    EXPECT_EQ(0, run.iInit);
    EXPECT_EQ(1, run.iTime);
    EXPECT_TRUE(Recorder::Sent().empty());
    const std::vector<std::string> texts = Recorder::LogTexts();
    EXPECT_EQ(1, std::count(texts.begin(), texts.end(),
                            "[CDealXyhg::PrepareXyhgLend] 加载文件失败!"));
  }
}

// A name or short name longer than 127 bytes of UTF-8 is cut before the
// character that the 127th byte would split: no '?' for half a character.
TEST_F(LoadedModule, LongNamesAreCutAtAWholeCharacter) {
  const std::string dir = tavrink_test::MakeTempDir("e2e_names");
  m_config.Set("qarn", "bondmbrinfo", dir + "/m.xml");
  m_config.SetInt("exchange_enable", "tavrink.dll_2_enable", 1);
  auto Times = [](const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
  };
  const std::string kYin = "\xE9\x93\xB6";  // 银, in the file's UTF-8
  tavrink_test::WriteFile(
      dir + "/m.xml", "<L><Member><MemberID>1</MemberID><MemberName>" +
                          Times(kYin, 43) + "</MemberName><MemberShortName>" +
                          Times("&#32;", 120) + Times(kYin, 3) +
                          "</MemberShortName></Member></L>");
  ASSERT_EQ(0, Init(0, 0, 0, &m_config));
  ASSERT_EQ(1, Time(0));
  ASSERT_EQ(1u, Recorder::Sent().size());
  const korvex::DecodedMessage msg =
      tavrink_test::DecodeSent(Recorder::Sent()[0]);
  ASSERT_EQ(3u, msg.stPack.vecFields.size());
  // GBK: 42 characters of the 43, and 2 of the 3 behind the spaces.
  EXPECT_EQ(Times("银", 42), msg.stPack.vecFields[1].strValue);
  EXPECT_EQ(Times("银", 2), msg.stPack.vecFields[2].strValue);
}

}  // namespace
