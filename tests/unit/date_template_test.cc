// Date templates in configured file names: every pass, in its order, every
// occurrence, one date per call, and the month character.
#include "common/date_template.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/module_fixture.h"

namespace {

using tavrink_test::ModuleTest;
using tavrink_test::Recorder;

class DateTemplateTest : public ModuleTest {
 protected:
  // Runs the routine on a copy of text for the date and returns the result.
  static std::string Resolve(const std::string& text, int iYear, int iMonth,
                             int iDay) {
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    EXPECT_EQ(0, ReplaceFileNameDate(buffer.data(), Date(iYear, iMonth, iDay)))
        << text;
    return std::string(buffer.data());
  }
  static PlatformTime Date(int iYear, int iMonth, int iDay) {
    PlatformTime stDate = {};
    stDate.wYear = static_cast<uint16_t>(iYear);
    stDate.wMonth = static_cast<uint16_t>(iMonth);
    stDate.wDay = static_cast<uint16_t>(iDay);
    return stDate;
  }
};

struct DateCase {
  int iYear, iMonth, iDay;
  const char* pBefore;
  const char* pAfter;
};

TEST_F(DateTemplateTest, ReplacesEveryTemplateOfItsPassInOrder) {
  const DateCase cases[] = {
      {2020, 11, 5, "bondmbrinfo_YYYYMMDD.xml", "bondmbrinfo_20201105.xml"},
      {2020, 11, 5, "x_yyyymmdd.tsv", "x_20201105.tsv"},
      {2020, 11, 5, "x_YYMMDD.tsv", "x_201105.tsv"},
      {2020, 11, 5, "x_yymmdd.tsv", "x_201105.tsv"},
      {2020, 11, 5, "xMMDD", "x1105"},
      {2020, 11, 5, "xmmdd", "x1105"},
      {2020, 11, 5, "f.MDD", "f.B05"},
      {2020, 3, 5, "f.MDD", "f.305"},
      {2020, 12, 31, "f.MDD", "f.C31"},
      {2020, 12, 31, "bondmbrinfo_YYYYMMDD.xml", "bondmbrinfo_20201231.xml"},
      {2020, 3, 5, "x_yymmdd.tsv", "x_200305.tsv"},
      // Every occurrence, one date for all of them.
      {2020, 11, 5, "YYYYMMDD/a_YYYYMMDD.xml", "20201105/a_20201105.xml"},
      {2020, 11, 5, "a_MMDD_mmdd_MMDD", "a_1105_1105_1105"},
      // Longer templates first: the eight-letter one is consumed whole.
      {2020, 11, 5, "f.MMDD", "f.1105"},
      {2020, 11, 5, "YYYYMMDD.MDD", "20201105.B05"},
      // Mixed case matches only the shorter pass that fits.
      {2020, 11, 5, "YYYYmmdd", "YYYY1105"},
      {2020, 11, 5, "YYYYMMdd", "YYYYMMdd"},
      // Every ".M" left in the path gets the month character.
      {2020, 11, 5, "/data/.Mirror/f.MDD", "/data/.Birror/f.B05"},
      {2020, 10, 1, "a.M.M", "a.A.A"},
      {2020, 11, 5, "/data/plain.tsv", "/data/plain.tsv"},
      {2020, 11, 5, "", ""},
  };
  for (const DateCase& c : cases) {
    EXPECT_EQ(c.pAfter, Resolve(c.pBefore, c.iYear, c.iMonth, c.iDay))
        << c.pBefore << " on " << c.iYear << "-" << c.iMonth << "-" << c.iDay;
  }
  EXPECT_TRUE(Recorder::Logs().empty());
}

TEST_F(DateTemplateTest, MonthCharacterRunsOneToNineThenAToC) {
  const char kExpected[] = "123456789ABC";
  for (int iMonth = 1; iMonth <= 12; ++iMonth) {
    EXPECT_EQ(std::string("f.") + kExpected[iMonth - 1] + "09",
              Resolve("f.MDD", 2021, iMonth, 9))
        << "month " << iMonth;
  }
}

TEST_F(DateTemplateTest, SecondCallOnAResolvedPathChangesNothing) {
  char szPath[] = "d_YYYYMMDD/f.MDD";
  ASSERT_EQ(0, ReplaceFileNameDate(szPath, Date(2020, 11, 5)));
  ASSERT_EQ(0, ReplaceFileNameDate(szPath, Date(2021, 1, 2)));
  EXPECT_STREQ("d_20201105/f.B05", szPath);
}

TEST_F(DateTemplateTest, NullPathIsRefusedWithOneLine) {
  EXPECT_EQ(-1, ReplaceFileNameDate(nullptr, Date(2020, 11, 5)));
  ASSERT_EQ(1u, Recorder::Logs().size());
  EXPECT_EQ("pFileName is NULL", Recorder::LogTexts()[0]);
  EXPECT_EQ(8, Recorder::Logs()[0].iLevel);
}

}  // namespace
