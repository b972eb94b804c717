// The module loaded by path, as the host does, and driven through its ten
// exports only (the fixture: tests/e2e/loaded_module.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "host_link/host_api.h"
#include "host_link/wire.h"
#include "platform/host_platform.h"
#include "stand_ins/korvex/decoder.h"
#include "tests/e2e/loaded_module.h"
#include "tests/support/fake_host.h"
#include "tests/support/sent_messages.h"
#include "tests/support/temp_dir.h"

namespace {

using tavrink_e2e::LoadedModule;
using tavrink_e2e::PFN_INIT;
using tavrink_e2e::PFN_INT1;
using tavrink_e2e::PFN_VOID;
using tavrink_e2e::RetiringConfig;
using tavrink_test::FakeConfig;
using tavrink_test::Recorder;

TEST_F(LoadedModule, TimerBeforeSetUpReturnsOneAndLogsNothing) {
  EXPECT_EQ(1, Time(0));
  EXPECT_TRUE(Recorder::Logs().empty());
  EXPECT_TRUE(Recorder::Sent().empty());
}

TEST_F(LoadedModule, IdleExportsAnswerTheirConstants) {
  EXPECT_EQ(0, EXPORT(StartScan)(1, 2, 3, 4));
  EXPECT_EQ(0, EXPORT(DemandStock)(1, 2, 3, 4));
  EXPECT_EQ(1, EXPORT(RealCall)());
  EXPECT_EQ(0, EXPORT(SpecialDeal)(0));
  EXPORT(StopScan)();
  EXPECT_EQ(-1, Register(3, nullptr));
}

TEST_F(LoadedModule, PropertiesThroughTheExport) {
  char market[15], module[12], version[9], fourth[2], untouched[4] = "abc";
  char code[100];
  std::vector<char> table(3 * 3172, 'x');
  ASSERT_EQ(0, Property(market, module, version, fourth, untouched, code,
                        table.data()));
  EXPECT_STREQ("tavrink.dll", module);
  EXPECT_STREQ(TAVRINK_MODULE_VERSION, version);
  EXPECT_STREQ("2", fourth);
  EXPECT_STREQ("abc", untouched);
  EXPECT_STREQ(kMarketCode, code);
  EXPECT_STREQ(kTraderFileKey, table.data() + 2 * PROPERTY_FILE_ENTRY_SIZE);
  EXPECT_STREQ("bondtraderinfo.tsv",
               table.data() + 2 * PROPERTY_FILE_ENTRY_SIZE + 1124);
}

TEST_F(LoadedModule, SetUpWithoutConfigurationFails) {
  EXPECT_EQ(-1, Init(0, 0, 0, nullptr));
  EXPECT_EQ(std::vector<std::string>{"初始化开始!"}, Recorder::LogTexts());
  EXPECT_EQ(1, Time(0));  // still no configuration object, no feeds
}

TEST_F(LoadedModule, DisabledMarketSendsNothing) {
  ConfigureFiles(NewDir("e2e_disabled"));
  m_config.Erase(kEnableSection, kEnableKey);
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
  ConfigureFiles(NewDir("e2e_silent"));
  g_iLogLevel = -1;
  ASSERT_EQ(0, Init(0, 0, 0, &m_config));
  EXPECT_GT(RunPass(20), 0);
  Release();
  EXPECT_TRUE(Recorder::Logs().empty());
  EXPECT_FALSE(Recorder::Sent().empty());
}

TEST_F(LoadedModule, PassesSendMembersThenInvestorsThenTraders) {
  ConfigureFiles(NewDir("e2e_pass"));
  ASSERT_EQ(0, Init(0, 0, 0, &m_config));
  const std::vector<int> onePass = {MEMBER_FUNCTION_NO,   MEMBER_FUNCTION_NO,
                                    INVESTOR_FUNCTION_NO, INVESTOR_FUNCTION_NO,
                                    TRADER_FUNCTION_NO,   TRADER_FUNCTION_NO,
                                    TRADER_FUNCTION_NO};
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
  ConfigureFiles(NewDir("e2e_reinit"));
  ASSERT_EQ(0, Init(0, 0, 0, &m_config));
  ASSERT_EQ(7, RunPass(50));
  Release();
  ASSERT_EQ(0, Init(0, 0, 0, &m_config));
  Recorder::Clear();
  EXPECT_EQ(7, RunPass(50));
  EXPECT_EQ(7u, Recorder::Sent().size());
}

TEST_F(LoadedModule, SecondSetUpWithoutReleaseReplacesTheFeeds) {
  ConfigureFiles(NewDir("e2e_twice"));
  ASSERT_EQ(0, Init(0, 0, 0, &m_config));
  ASSERT_EQ(7, RunPass(50));
  ASSERT_EQ(0, Init(0, 0, 0, &m_config));
  Recorder::Clear();
  EXPECT_EQ(7, RunPass(50));
  EXPECT_EQ(7u, Recorder::Sent().size());
}

// A second set-up keeps nothing of the first: the feeds whose files the new
// configuration no longer names are gone, and the first configuration
// object is never asked again.
TEST_F(LoadedModule, SecondSetUpKeepsNoFeedOfTheFirst) {
  ConfigureFiles(NewDir("e2e_first"));
  ASSERT_EQ(0, Init(0, 0, 0, &m_config));
  ASSERT_EQ(7, RunPass(50));

  const std::string dir = NewDir("e2e_second");
  RetiringConfig second;
  second.Set(kFileSection, kTraderFileKey, dir + "/traders.tsv");
  second.SetInt(kEnableSection, kEnableKey, 1);
  tavrink_test::WriteFile(dir + "/traders.tsv", "T9\tNine\tA9\n");
  ASSERT_EQ(0, Init(0, 0, 0, &second));
  m_config.Retire();
  Recorder::Clear();
  // Every call steps the one trader: a record, then the pass complete.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(0, Time(0));
    EXPECT_EQ(1, Time(0));
  }
  ASSERT_EQ(3u, Recorder::Sent().size());
  for (const auto& sent : Recorder::Sent()) {
    const korvex::DecodedMessage msg = tavrink_test::DecodeSent(sent);
    EXPECT_EQ(TRADER_FUNCTION_NO, msg.iFunctionNo);
    EXPECT_EQ("T9", tavrink_test::RecordId(msg));
  }
  Release();
}

// The trading-date check reads the date from the name after the last
// separator, a backslash or a forward slash, in any mix: the dated file is
// sent when the trading date is its own and held back with that date in the
// line when it is not. Backslashes alone make a path only where they
// separate folders (Windows).
TEST_F(LoadedModule, TradingDateCheckReadsTheNameAfterEitherSeparator) {
  namespace fs = std::filesystem;
  const std::string strDir = NewDir("e2e_date_check");
  auto Separated = [&strDir](char cFrom, char cTo) {
    std::string s = strDir;
    for (char& c : s)
      if (c == cFrom) c = cTo;
    return s;
  };
  const std::string strName = "bondmbrinfo20201105.xml";
  // The folders in/sub where a backslash separates, one named "in\sub"
  // where it does not.
  fs::create_directories(strDir + "/in\\sub");
  std::vector<std::pair<const char*, std::string>> cases = {
      {"forward slashes", Separated('\\', '/') + "/" + strName},
      {"mixed, a backslash last", strDir + "/in\\" + strName},
      {"mixed, a slash last", strDir + "/in\\sub/" + strName},
  };
  if (fs::path("in\\sub").has_parent_path())
    cases.emplace_back("backslashes", Separated('/', '\\') + "\\" + strName);
  m_config.SetInt(kEnableSection, kEnableKey, 1);
  m_config.SetInt(kInitDateSection, kCheckDateKey, 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.first) + ": " + c.second);
    tavrink_test::WriteFile(c.second,
                            "<List><Member><MemberID>7</MemberID></Member>"
                            "<Member><MemberID>8</MemberID></Member></List>");
    m_config.Set(kFileSection, kMemberFileKey, c.second);
    ASSERT_EQ(0, Init(0, 0, 0, &m_config));
    m_config.Set(kInitDateSection, kTradingDateKey, "20201105");
    Recorder::Clear();
    EXPECT_EQ(0, Time(0));
    EXPECT_EQ(std::vector<int>{MEMBER_FUNCTION_NO}, SentFunctions());
    EXPECT_TRUE(Recorder::Logs().empty());

    m_config.Set(kInitDateSection, kTradingDateKey, "20201104");
    Recorder::Clear();
    EXPECT_EQ(1, Time(0));
    EXPECT_TRUE(Recorder::Sent().empty());
    EXPECT_EQ((std::vector<std::string>{
                  "债券市场交易商信息" + c.second +
                      "时间：20201105 "
                      "系统交易时间：20201104，时间不匹配不进行转代码！",
                  "[CDealXyhg::DealTimeCall]校验" + c.second +
                      "文件日期失败,请检查!"}),
              Recorder::LogTexts());
    Release();
  }
}

// Member files crafted to nest some 12,000 levels deep in ways that a scan
// of the bytes misses: refused with the load's line, on a thread with the
// 1 MiB stack of a host thread, parse and clean-up alike.
TEST_F(LoadedModule, CraftedDeepMemberFilesAreRefusedOnAHostThreadsStack) {
  const std::string dir = NewDir("e2e_deep");
  m_config.Set(kFileSection, kMemberFileKey, dir + "/m.xml");
  m_config.SetInt(kEnableSection, kEnableKey, 1);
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
  const std::string dir = NewDir("e2e_names");
  m_config.Set(kFileSection, kMemberFileKey, dir + "/m.xml");
  m_config.SetInt(kEnableSection, kEnableKey, 1);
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
