// Configuration values out of all shape: paths of thousands of characters,
// paths of date templates alone, null strings, enable values and switches
// far from 0 and 1, a trading date of a hundred characters. The module
// bounds every copy, logs what it cannot use and goes on.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "host_link/wire.h"
#include "tests/fault/fault_fixture.h"

namespace tavrink_fault {
namespace {

const char* const kPathKeys[] = {kMemberFileKey, kInvestorFileKey,
                                 kTraderFileKey};

class BadConfigTest : public FaultTest {
 protected:
  // The lines of a set-up in which all three feeds find no file at p.
  static std::vector<Line> SetUpWithoutFiles(const std::string& p) {
    return {{2, "初始化开始!"},
            {4, "[CDealXyhg::Init]当前路径下" + p + "文件不存在,请检查!"},
            {8, "[CDealXyhg::Init] 交易商初始化失败,返回码-4."},
            {4, "[DealJyxx::Init]当前路径下" + p + "文件不存在,请检查!"},
            {8, "[CDealJyxx::Init] 交易主体初始化失败,返回码-4."},
            {4, "[DealJyxx::Init]当前路径下" + p + "文件不存在,请检查!"},
            {8, "[CDealJyxx::Init] 交易员初始化失败,返回码-4."},
            {2, "初始化完成!"}};
  }
  // The lines of a timer call that finds none of the three files at p.
  static std::vector<Line> LoadsWithoutFiles(const std::string& p) {
    return {{8, "打开文件: " + p + ", 错误!该文件不存在!"},
            {8, "打开文件: " + p + ", 错误!该文件不存在!"},
            {2, "[CDealXyhg::PrepareXyhgLend] 加载文件失败!"}};
  }
};

// Every feed keeps at most 1023 bytes of its path, resolves its templates
// within them, and logs the path it kept; a null string is no path.
TEST_F(BadConfigTest, PathsOutOfShape) {
  std::string strDots;  // ".M" 2500 times
  for (int i = 0; i < 2500; ++i) strDots += ".M";
  std::string strDotsKept;  // the first 1023 bytes, resolved for November
  for (int i = 0; i < 511; ++i) strDotsKept += ".B";
  strDotsKept += ".";
  std::string strWide;  // 5000 bytes of double-byte characters
  for (int i = 0; i < 2500; ++i) strWide += "行";

  const struct {
    const char* pName;
    std::string strValue;
    std::string strKept;  // what the feeds look for
  } cases[] = {
      {"5000 characters", std::string(5000, 'p'), std::string(1023, 'p')},
      // The cut falls inside a character: its lead byte is kept.
      {"5000 bytes of double-byte characters", strWide,
       strWide.substr(0, 1023)},
      {"date templates only", "YYYYMMDDyymmddMMDD.MDD.M",
       "202011052011051105.B05.B"},
      {"5000 characters of templates", strDots, strDotsKept},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pName);
    for (const char* pKey : kPathKeys)
      HostConfig().Set(kFileSection, pKey, c.strValue);
    EXPECT_EQ(0, InitHQScan(0, 0, 0, &Config()));
    EXPECT_EQ(SetUpWithoutFiles(c.strKept), TakeLines());
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(Through(), Tick());
      EXPECT_EQ(LoadsWithoutFiles(c.strKept), TakeLines());
    }
    ReleaseHQScan();
    TakeLines();
  }
}

TEST_F(BadConfigTest, NullPathsConfigureNoFeed) {
  for (const char* pKey : kPathKeys) HostConfig().SetNull(kFileSection, pKey);
  EXPECT_EQ(0, InitHQScan(0, 0, 0, &Config()));
  EXPECT_EQ((std::vector<Line>{{2, "初始化开始!"},
                               {2, "市场交易商文件路径信息配置为空，请检查!"},
                               {2, "市场交易主体文件路径信息配置为空，请检查!"},
                               {2, "市场交易员文件路径信息配置为空，请检查!"},
                               {2, "初始化完成!"}}),
            TakeLines());
  EXPECT_EQ((std::vector<Call>{Through(), Through()}), Ticks(2));
  EXPECT_TRUE(TakeLines().empty());
}

// Any value other than 0 switches on: the enable switch and the
// trading-date check alike. Of the trading date, 8 characters count.
TEST_F(BadConfigTest, SwitchesAndTradingDatesOutOfShape) {
  // The file's date is read after the last backslash: here part of the
  // name, or a directory on Windows.
  std::filesystem::create_directories(Path("in"));
  const std::string strName = "in\\bondmbrinfo20201105.xml";
  Configure(kMemberFileKey, strName, MemberXml({"M1"}));
  const std::string strPath = Path(strName);
  auto Held = [&](const std::string& strTradeDate) {
    return std::vector<Line>{
        {4, "债券市场交易商信息" + strPath + "时间：20201105 系统交易时间：" +
                strTradeDate + "，时间不匹配不进行转代码！"},
        {8,
         "[CDealXyhg::DealTimeCall]校验" + strPath + "文件日期失败,请检查!"}};
  };
  const std::string strTail(92, 'x');
  const Call kSent = Sends(kMemberFn, "M1", 1);  // sent, the pass complete
  const Call kHeld = Through();                  // held, the pass complete
  const std::vector<Line> kQuiet;
  const struct {
    const char* pName;
    int iEnable;
    bool bCheck;  // false: no check key
    int iCheck;
    bool bNullDate;  // the trading date lookup answers null
    std::string strTradeDate;
    Call call;  // what each timer call gives
    std::vector<Line> lines;
  } cases[] = {
      {"enable -1", -1, false, 0, false, "", kSent, kQuiet},
      {"enable INT_MIN", INT_MIN, false, 0, false, "", kSent, kQuiet},
      {"enable INT_MAX", INT_MAX, false, 0, false, "", kSent, kQuiet},
      {"check -1", 1, true, -1, false, "20201104", kHeld, Held("20201104")},
      {"check INT_MIN", 1, true, INT_MIN, false, "20201104", kHeld,
       Held("20201104")},
      {"trading date of 100 characters, same day", 1, true, 1, false,
       "20201105" + strTail, kSent, kQuiet},
      {"trading date of 100 characters, another day", 1, true, 1, false,
       "20201104" + strTail, kHeld, Held("20201104")},
      {"null trading date", 1, true, 1, true, "", kHeld, Held("")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pName);
    g_iSendStage = STAGE_MODULE_LOADED;
    HostConfig().SetInt(kEnableSection, kEnableKey, c.iEnable);
    if (c.bCheck)
      HostConfig().SetInt(kInitDateSection, kCheckDateKey, c.iCheck);
    else
      HostConfig().Erase(kInitDateSection, kCheckDateKey);
    if (c.bNullDate)
      HostConfig().SetNull(kInitDateSection, kTradingDateKey);
    else
      HostConfig().Set(kInitDateSection, kTradingDateKey, c.strTradeDate);
    ASSERT_EQ(0, InitHQScan(0, 0, 0, &Config()));
    TakeLines();
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(c.call, Tick());
      EXPECT_EQ(c.lines, TakeLines());
    }
    ReleaseHQScan();
    TakeLines();
  }
}

}  // namespace
}  // namespace tavrink_fault
