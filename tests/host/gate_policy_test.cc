// The gate's settings as a policy file and the command line resolve them:
// the most specific setting wins, the command line over the file, and what
// the gate does not know is refused with its line.
#include "host/check/gate_policy.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// The policy text in a file of its own, removed at the end of the test.
class CPolicyFile {
 public:
  explicit CPolicyFile(const std::string& strText) {
    const ::testing::TestInfo* pInfo =
        ::testing::UnitTest::GetInstance()->current_test_info();
    m_strPath = ::testing::TempDir() + pInfo->name() + "_" +
                std::to_string(++s_nFiles) + ".ini";
    std::ofstream(m_strPath, std::ios::binary) << strText;
  }
  ~CPolicyFile() { std::remove(m_strPath.c_str()); }
  const std::string& Path() const { return m_strPath; }

 private:
  static int s_nFiles;
  std::string m_strPath;
};
int CPolicyFile::s_nFiles = 0;

Day DayOf(const char* pText) {
  Day day;
  EXPECT_TRUE(ParseDay(pText, &day)) << pText;
  return day;
}

TEST(GatePolicy, SeveritiesResolveMostSpecificFirstThenBySource) {
  struct Case {
    const char* pName;
    const char* pFile;                        // the [severity] section
    std::vector<const char*> vecCommandLine;  // --severity items
    ListKind eList;
    Severity eExpected;
    SettingFrom eFrom;  // of the setting that holds, in the list's scope
  } kCases[] = {
      {"the list's setting over every list's",
       "empty_list = error\ninvestor:empty_list = warning\n",
       {},
       LIST_INVESTOR,
       SEVERITY_WARNING,
       FROM_POLICY_FILE},
      {"another list keeps every list's",
       "investor:empty_list = warning\n",
       {},
       LIST_MEMBER,
       SEVERITY_ERROR,
       FROM_DEFAULT},
      {"the command line over the file in one scope",
       "investor:empty_list = warning\n",
       {"investor:empty_list=error"},
       LIST_INVESTOR,
       SEVERITY_ERROR,
       FROM_COMMAND_LINE},
      {"the file's list setting over the command line's every list",
       "investor:empty_list = warning\n",
       {"empty_list=error"},
       LIST_INVESTOR,
       SEVERITY_WARNING,
       FROM_POLICY_FILE},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pName);
    CPolicyFile file(std::string("[severity]\n") + c.pFile);
    CheckSettings settings;
    DayBeforePolicy dayBefore;
    std::string strError;
    // The command line is read after the file, as check reads them; the
    // sources, not the order, decide.
    ASSERT_TRUE(ReadGatePolicy(file.Path(), &settings, &dayBefore, &strError))
        << strError;
    for (const char* pItem : c.vecCommandLine)
      ASSERT_TRUE(settings.stPolicy.value.Set(pItem, &strError)) << strError;
    EXPECT_EQ(settings.stPolicy.value.Of(c.eList, CAUSE_EMPTY_LIST, false),
              c.eExpected);
    const SeverityPolicy::Entry& entry =
        settings.stPolicy.value.entries[c.eList][CAUSE_EMPTY_LIST];
    EXPECT_EQ(entry.bSet ? entry.eFrom : FROM_DEFAULT, c.eFrom);
  }
  // A file read after the command line does not undo it.
  SeverityPolicy policy;
  std::string strError;
  ASSERT_TRUE(policy.Set("cut=error", &strError));
  ASSERT_TRUE(policy.Set("cut=note", FROM_POLICY_FILE, "file", &strError));
  EXPECT_EQ(policy.Of(LIST_TRADER, CAUSE_CUT, false), SEVERITY_ERROR);
}

TEST(GatePolicy, EverySectionIsReadIntoTheSettings) {
  CPolicyFile file(
      "; the morning gate\n"
      "[check]\nfail_on = warning\nsettle = 60\nwait = 120\n"
      "[max_change]\ntotal = 5\ninvestor:added = 10\ntrader:total = 2\n"
      "[min]\nmember = 30\n"
      "[day_before]\nconfig = /data/YYYYMMDD/tavrink.ini\n"
      "date = previous_weekday\nholidays = 20201001, 20201002 20201005\n");
  CheckSettings settings;
  DayBeforePolicy dayBefore;
  std::string strError;
  ASSERT_TRUE(ReadGatePolicy(file.Path(), &settings, &dayBefore, &strError))
      << strError;
  EXPECT_EQ(settings.strFailOn.value, "warning");
  EXPECT_EQ(settings.strFailOn.eFrom, FROM_POLICY_FILE);
  EXPECT_EQ(settings.dSettle.value, 60);
  EXPECT_EQ(settings.dWait.value, 120);
  EXPECT_EQ(settings.nMin[LIST_MEMBER].value, 30);
  EXPECT_EQ(settings.nMin[LIST_INVESTOR].eFrom, FROM_DEFAULT);
  const ChangeLimits& limits = settings.stMaxChange;
  EXPECT_EQ(limits.entries[ChangeLimits::kEveryList][LIMIT_TOTAL].dPercent, 5);
  EXPECT_EQ(limits.entries[LIST_INVESTOR][LIMIT_ADDED].dPercent, 10);
  EXPECT_EQ(limits.entries[LIST_TRADER][LIMIT_TOTAL].dPercent, 2);
  EXPECT_EQ(dayBefore.vecHolidays.size(), 3u);

  // Tuesday 6 October 2020, after a week of holidays: the day before is
  // the Wednesday before them, its config's template resolved for it.
  settings.day.Set(DayOf("20201006"), FROM_COMMAND_LINE);
  SetDayBefore(dayBefore, &settings);
  EXPECT_EQ(DayText(settings.dayAgainst.value), "20200930");
  EXPECT_EQ(settings.strAgainst.value, "/data/20200930/tavrink.ini");
  EXPECT_EQ(settings.strAgainst.eFrom, FROM_POLICY_FILE);

  // The command line's day before stands over the policy's; its date
  // resolves the policy's template.
  CheckSettings given;
  given.day.Set(DayOf("20201006"), FROM_COMMAND_LINE);
  given.dayAgainst.Set(DayOf("20200901"), FROM_COMMAND_LINE);
  SetDayBefore(dayBefore, &given);
  EXPECT_EQ(given.strAgainst.value, "/data/20200901/tavrink.ini");
  given.strAgainst.Set("/other.ini", FROM_COMMAND_LINE);
  SetDayBefore(dayBefore, &given);
  EXPECT_EQ(given.strAgainst.value, "/other.ini");
}

TEST(GatePolicy, TheDayBeforeByItsRule) {
  struct Case {
    const char* pDay;
    DayBeforeRule eRule;
    std::vector<const char*> vecHolidays;
    const char* pExpected;
  } kCases[] = {
      {"20201105", DAY_BEFORE_WEEKDAY, {}, "20201104"},            // Thursday
      {"20201102", DAY_BEFORE_WEEKDAY, {}, "20201030"},            // Monday
      {"20201101", DAY_BEFORE_WEEKDAY, {}, "20201030"},            // Sunday
      {"20201103", DAY_BEFORE_WEEKDAY, {"20201102"}, "20201030"},  // holiday
      {"20210101", DAY_BEFORE_WEEKDAY, {}, "20201231"},  // across the year
      {"20200301", DAY_BEFORE_DAY, {}, "20200229"},      // a leap day
      {"20201102", DAY_BEFORE_DAY, {}, "20201101"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pDay);
    DayBeforePolicy policy;
    policy.eRule = c.eRule;
    for (const char* pHoliday : c.vecHolidays)
      policy.vecHolidays.push_back(DayOf(pHoliday));
    EXPECT_EQ(DayText(DayBeforeOf(DayOf(c.pDay), policy)), c.pExpected);
  }
}

TEST(GatePolicy, WhatTheGateDoesNotKnowIsRefusedWithItsLine) {
  struct Case {
    const char* pText;
    const char* pExpected;  // in the reason
  } kCases[] = {
      {"[check]\nfail_onn = error\n",
       "line 2: unknown key fail_onn in [check]"},
      {"[severities]\ncut = note\n", "line 1: unknown section [severities]"},
      {"fail_on = error\n", "line 1: fail_on before any section"},
      {"[severity]\ncut = loud\n", "line 2 cut=loud: write [LIST:]CAUSE="},
      {"[severity]\ninvestors:cut = note\n", "write [LIST:]CAUSE="},
      {"[max_change]\ngrown = 5\n", "write [LIST:][KIND=]PCT"},
      {"[max_change]\ntotal = -5\n", "write [LIST:][KIND=]PCT"},
      {"[min]\nmembers = 3\n", "unknown key members in [min]"},
      {"[min]\nmember = many\n", "member = many: write a count"},
      {"[check]\nsettle = soon\n", "settle = soon: write seconds"},
      {"[day_before]\ndate = yesterday\n", "write previous_weekday"},
      {"[day_before]\nholidays = 20201301\n", "write days as YYYYMMDD"},
      {"[check]\nthis line has no equals sign\n", "line 2: neither"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pText);
    CPolicyFile file(c.pText);
    CheckSettings settings;
    DayBeforePolicy dayBefore;
    std::string strError;
    EXPECT_FALSE(ReadGatePolicy(file.Path(), &settings, &dayBefore, &strError));
    EXPECT_NE(strError.find(c.pExpected), std::string::npos) << strError;
  }
  CheckSettings settings;
  DayBeforePolicy dayBefore;
  std::string strError;
  EXPECT_FALSE(ReadGatePolicy(::testing::TempDir() + "no_such_policy.ini",
                              &settings, &dayBefore, &strError));
  EXPECT_NE(strError.find("cannot be read"), std::string::npos) << strError;
}

}  // namespace
