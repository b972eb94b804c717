// The UTF-8 to ANSI (GBK) conversion of the platform seam: what each input
// becomes, and that a text which does not fit its buffers writes nothing
// past them and leaves the destination empty.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Literals without a prefix are GBK (the tests are compiled like the
// module); u8 literals and hex escapes stay UTF-8 input.
struct ConversionCase {
  const char* pName;
  const char* pUtf8;
  std::string strGbk;
};

class Utf8ToAnsiTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(Utf8ToAnsiTest, ConvertsAsTheWindowsConverterWithAGbkCodePage) {
  const ConversionCase& c = GetParam();
  char dst[128];
  memset(dst, 'X', sizeof(dst));
  const int n = PlatformUtf8ToAnsi(c.pUtf8, dst, sizeof(dst), 512);
  ASSERT_EQ(n, static_cast<int>(c.strGbk.size()));
  EXPECT_EQ(std::string(dst, n), c.strGbk);
  EXPECT_EQ(dst[n], 0) << "the terminator travels with the text";
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8ToAnsiTest,
    ::testing::Values(
        ConversionCase{"Empty", "", ""},
        ConversionCase{"Ascii", "Bank 01\t!", "Bank 01\t!"},
        ConversionCase{"Chinese", u8"中国银行", "中国银行"},
        ConversionCase{"GbkExtension", u8"丂", "\x81\x40"},
        ConversionCase{"FullWidthPunctuation", u8"（有限）·", "（有限）·"},
        ConversionCase{"EuroIsOneByte", u8"€", "\x80"},
        ConversionCase{"MixedScripts", u8"ABC银行-1", "ABC银行-1"},
        // Characters GBK lacks: one '?' each.
        ConversionCase{"ThaiLacking", u8"aกb", "a?b"},
        ConversionCase{"AboveBmpLacking", u8"x😀y", "x?y"},
        // Invalid UTF-8: one '?' per invalid sequence, the rest kept.
        ConversionCase{"StrayContinuation", "a\x80z", "a?z"},
        ConversionCase{"TruncatedAtEnd", "\xe4\xb8\xad\xe5\x9b", "中?"},
        ConversionCase{"TruncatedBeforeAscii",
                       "\xe4\xb8"
                       "A",
                       "?A"},
        ConversionCase{"OverlongSlash", "\xc0\xaf", "??"},
        ConversionCase{"Surrogate", "\xed\xa0\x80", "???"},
        ConversionCase{"BeyondUnicode", "\xf5\x80", "??"}),
    [](const ::testing::TestParamInfo<ConversionCase>& info) {
      return std::string(info.param.pName);
    });

// Guard bytes behind the capacity show any write past it.
struct Guarded {
  char buf[16];
  Guarded() { memset(buf, '#', sizeof(buf)); }
  bool GuardIntact(size_t nCapacity) const {
    for (size_t i = nCapacity; i < sizeof(buf); ++i)
      if (buf[i] != '#') return false;
    return true;
  }
};

TEST(Utf8ToAnsiCapacity, TextAndTerminatorMustBothFitTheDestination) {
  struct {
    const char* pUtf8;
    size_t nCapacity;
    int iExpected;
  } cases[] = {
      {"abcd", 5, 4},     // exactly fits with its terminator
      {"abcd", 4, -1},    // the terminator would not fit
      {u8"中文", 5, 4},   // two double-byte characters
      {u8"中文", 4, -1},  // the second character's bytes would not fit
      {u8"a中", 3, -1},   // a character is never split at the end
      {"", 1, 0},
  };
  for (const auto& c : cases) {
    Guarded g;
    EXPECT_EQ(PlatformUtf8ToAnsi(c.pUtf8, g.buf, c.nCapacity, 512), c.iExpected)
        << c.pUtf8 << " into " << c.nCapacity;
    EXPECT_TRUE(g.GuardIntact(c.nCapacity)) << c.pUtf8;
    if (c.iExpected < 0) {
      for (size_t i = 0; i < c.nCapacity; ++i)
        EXPECT_TRUE(g.buf[i] == 0 || g.buf[i] == '#')
            << "left text behind at " << i;
      EXPECT_EQ(g.buf[0], 0);
    }
  }
}

TEST(Utf8ToAnsiCapacity, UnitsAndTerminatorMustFitTheWideBuffer) {
  char dst[16];
  // Three characters need four UTF-16 units with the terminator; one above
  // the BMP needs two units of its own.
  EXPECT_EQ(PlatformUtf8ToAnsi("abc", dst, sizeof(dst), 4), 3);
  EXPECT_EQ(PlatformUtf8ToAnsi("abc", dst, sizeof(dst), 3), -1);
  EXPECT_EQ(dst[0], 0);
  const char* pAboveBmp = u8"a😀";
  EXPECT_EQ(PlatformUtf8ToAnsi(pAboveBmp, dst, sizeof(dst), 4), 2);
  EXPECT_EQ(PlatformUtf8ToAnsi(pAboveBmp, dst, sizeof(dst), 3), -1);
}

TEST(Utf8ToAnsiCapacity, LongestMemberTextFitsTheFeedBuffers) {
  // 127 bytes of three-byte characters (42 of them and one byte) become 84
  // GBK bytes and a '?': within the feed's 128-byte destination.
  std::string strSrc;
  for (int i = 0; i < 42; ++i) strSrc += u8"银";
  strSrc += "\xe9";
  char dst[128];
  const int n = PlatformUtf8ToAnsi(strSrc.c_str(), dst, sizeof(dst), 512);
  ASSERT_EQ(n, 85);
  EXPECT_EQ(dst[84], '?');
}

TEST(Utf8ToAnsiCapacity, NullArgumentsWriteNothing) {
  char dst[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(PlatformUtf8ToAnsi(nullptr, dst, sizeof(dst), 512), -1);
  EXPECT_EQ(dst[0], 0);
  EXPECT_EQ(PlatformUtf8ToAnsi("a", nullptr, 4, 512), -1);
  dst[0] = 'x';
  EXPECT_EQ(PlatformUtf8ToAnsi("a", dst, 0, 512), -1);
  EXPECT_EQ(dst[0], 'x');
}

}  // namespace
