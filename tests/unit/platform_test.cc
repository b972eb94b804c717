// The UTF-8 to ANSI (GBK) conversion of the platform seam: what each input
// becomes, and that a text which does not fit its buffers writes nothing
// past them and leaves the destination empty.
//
// Windows is the reference: the expected bytes are what the Windows
// converters (code page 936) write, and the same cases run on both
// platforms, so a difference between the POSIX conversion and Windows fails
// here on one of them.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/cp936_additions.h"

namespace {

// The conversion into the member feed's buffer sizes; "<-1>" when it fails.
std::string Convert(const std::string& strUtf8) {
  char dst[128];
  memset(dst, 'X', sizeof(dst));
  const int n = PlatformUtf8ToAnsi(strUtf8.c_str(), dst, sizeof(dst), 512);
  if (n < 0) return "<-1>";
  if (dst[n] != 0) return "<no terminator>";
  return std::string(dst, n);
}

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
  EXPECT_EQ(c.strGbk, Convert(c.pUtf8));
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
        // Characters code page 936 lacks: one '?' each.
        ConversionCase{"ThaiLacking", u8"aกb", "a?b"},
        ConversionCase{"ReplacementCharacter", "\xef\xbf\xbd", "?"},
        ConversionCase{"NonCharacterFFFF", "\xef\xbf\xbf", "?"},
        ConversionCase{"C1Control", "\xc2\x80", "?"},
        ConversionCase{"NoBreakSpace", "\xc2\xa0", "?"},
        // Characters without a GBK code of their own that Windows writes as
        // a neighbour: full-width cent, plain a, the pinyin letter, the
        // unified form of a compatibility ideograph, a circled ideograph's
        // ideograph.
        ConversionCase{"BestFitCent", u8"¢", "\xa1\xe9"},
        ConversionCase{"BestFitOrdinal", u8"ª", "a"},
        ConversionCase{"BestFitCircumflex", u8"â", "a"},
        ConversionCase{"BestFitCapitalGrave", u8"À", "\xa8\xa4"},
        ConversionCase{"GbkSmallGrave", u8"à", "\xa8\xa4"},
        ConversionCase{"BestFitCompatibilityIdeograph", "\xef\xa4\x80",
                       "\xd8\x4d"},
        ConversionCase{"BestFitIdeographicAnnotation", "\xe3\x86\x92",
                       "\xd2\xbb"},
        // The user-defined areas of code page 936 are the private use area.
        ConversionCase{"PrivateUseFirst", "\xee\x80\x80", "\xaa\xa1"},
        ConversionCase{"PrivateUseSingleByte", "\xef\xa3\xb5", "\xff"},
        // Above U+FFFF: two UTF-16 units, one '?' for each.
        ConversionCase{"AboveBmpLacking", u8"x😀y", "x??y"},
        ConversionCase{"AboveBmpFirst", "\xf0\x90\x80\x80", "??"},
        ConversionCase{"AboveBmpLast", "\xf4\x8f\xbf\xbf", "??"},
        ConversionCase{"AboveBmpIdeograph", "\xf0\xa0\x80\x80", "??"},
        // Invalid UTF-8: one '?' per invalid sequence, the rest kept.
        ConversionCase{"StrayContinuation", "a\x80z", "a?z"},
        ConversionCase{"StrayContinuationLast", "\xbf", "?"},
        ConversionCase{"StrayContinuationRun", "a\x80\x80\x80z", "a???z"},
        ConversionCase{"NeverUsedFE", "\xfe", "?"},
        ConversionCase{"NeverUsedFF", "\xff", "?"},
        ConversionCase{"OverlongSlash", "\xc0\xaf", "??"},
        ConversionCase{"OverlongNul", "\xc0\x80", "??"},
        ConversionCase{"OverlongC1", "\xc1\xbf", "??"},
        // A second byte out of its lead's range ends the sequence after it.
        ConversionCase{"OverlongThreeByteNul", "\xe0\x80\x80", "??"},
        ConversionCase{"OverlongThreeByteLast", "\xe0\x9f\xbf", "??"},
        ConversionCase{"OverlongFourByteNul", "\xf0\x80\x80\x80", "???"},
        ConversionCase{"OverlongFourByteLast", "\xf0\x8f\xbf\xbf", "???"},
        ConversionCase{"Surrogate", "\xed\xa0\x80", "??"},
        ConversionCase{"SurrogateLast", "\xed\xbf\xbf", "??"},
        ConversionCase{"SurrogatePair", "\xed\xa0\xbd\xed\xb8\x80", "????"},
        ConversionCase{"BeyondUnicodeF4", "\xf4\x90\x80\x80", "???"},
        ConversionCase{"BeyondUnicode", "\xf5\x80", "??"},
        ConversionCase{"BeyondUnicodeF5", "\xf5\x80\x80\x80", "????"},
        ConversionCase{"BeyondUnicodeF7", "\xf7\xbf\xbf\xbf", "????"},
        ConversionCase{"FiveByteForm", "\xf8\x88\x80\x80\x80", "?????"},
        ConversionCase{"SixByteForm", "\xfc\x84\x80\x80\x80\x80", "??????"},
        // A sequence cut short by a byte that is not a continuation: one
        // '?' for what came before that byte.
        ConversionCase{"TruncatedBeforeAscii",
                       "\xe4\xb8"
                       "A",
                       "?A"},
        ConversionCase{"TwoByteLeadBeforeAscii",
                       "\xc3"
                       "A",
                       "?A"},
        ConversionCase{"FourByteLeadBeforeAscii",
                       "\xf0\x9f"
                       "A",
                       "?A"},
        ConversionCase{"OverlongPrefixBeforeAscii",
                       "\xf0\x80"
                       "A",
                       "?A"},
        // A lead byte with fewer bytes behind it than its sequence needs,
        // the terminator counted: all of them are one '?', even ASCII.
        ConversionCase{"TruncatedAtEnd", "\xe4\xb8\xad\xe5\x9b", "中?"},
        ConversionCase{"TwoByteLeadLast", "a\xc3", "a?"},
        ConversionCase{"ThreeByteLeadLast", "\xe4", "?"},
        ConversionCase{"ThreeBytePrefixLast", "\xe4\xb8", "?"},
        ConversionCase{"OverlongPrefixLast", "\xe0\x80", "?"},
        ConversionCase{"FourByteLeadLast", "\xf0", "?"},
        ConversionCase{"FourBytePrefixLast", "\xf0\x9f\x98", "?"},
        ConversionCase{"ThreeByteLeadOneAsciiLeft",
                       "\xe4"
                       "A",
                       "?A"},
        ConversionCase{"FourByteLeadOneAsciiLeft",
                       "\xf0"
                       "A",
                       "?"},
        ConversionCase{"FourByteLeadTwoAsciiLeft",
                       "\xf0"
                       "AB",
                       "?AB"}),
    [](const ::testing::TestParamInfo<ConversionCase>& info) {
      return std::string(info.param.pName);
    });

// Every lead byte class before every boundary of the continuation ranges,
// the sequence filled up to its lead's length with 0x80 and followed by a
// 'z'.
TEST(Utf8ToAnsiLeadBytes, SecondByteBoundariesSplitAsOnWindows) {
  const unsigned char kSeconds[] = {0x7F, 0x80, 0x8F, 0x90,
                                    0x9F, 0xA0, 0xBF, 0xC0};
  struct {
    unsigned char lead;
    const char* expected[8];  // for each second byte, in order
  } rows[] = {
      // Never a lead: the lead alone, then each following byte.
      {0xC0, {"?\x7Fz", "??z", "??z", "??z", "??z", "??z", "??z", "??z"}},
      {0xC1, {"?\x7Fz", "??z", "??z", "??z", "??z", "??z", "??z", "??z"}},
      // Two bytes: U+0080..U+07FF, none of them in GBK among these.
      {0xC2, {"?\x7Fz", "?z", "?z", "?z", "?z", "?z", "?z", "??z"}},
      {0xDF, {"?\x7Fz", "?z", "?z", "?z", "?z", "?z", "?z", "??z"}},
      // Three bytes; E0 takes A0..BF, ED 80..9F.
      {0xE0, {"?\x7F?z", "??z", "??z", "??z", "??z", "?z", "?z", "???z"}},
      {0xE1, {"?\x7F?z", "?z", "?z", "?z", "?z", "?z", "?z", "???z"}},
      {0xEC, {"?\x7F?z", "?z", "?z", "?z", "?z", "?z", "?z", "???z"}},
      {0xED, {"?\x7F?z", "?z", "?z", "?z", "?z", "??z", "??z", "???z"}},
      // U+E000, U+E3C0, U+E400, U+E7C0, U+E800: the user-defined areas.
      {0xEE,
       {"?\x7F?z", "\xAA\xA1z", "\xFC\xB5z", "\xFC\xF5z", "\xA8\x9Az",
        "\xA9\xA3z", "?z", "???z"}},
      {0xEF, {"?\x7F?z", "?z", "?z", "?z", "?z", "?z", "?z", "???z"}},
      // Four bytes: F0 takes 90..BF, F4 80..8F; above U+FFFF two '?'.
      {0xF0, {"?\x7F??z", "???z", "???z", "??z", "??z", "??z", "??z", "????z"}},
      {0xF1, {"?\x7F??z", "??z", "??z", "??z", "??z", "??z", "??z", "????z"}},
      {0xF3, {"?\x7F??z", "??z", "??z", "??z", "??z", "??z", "??z", "????z"}},
      {0xF4,
       {"?\x7F??z", "??z", "??z", "???z", "???z", "???z", "???z", "????z"}},
      // Never a lead either.
      {0xF5,
       {"?\x7F??z", "????z", "????z", "????z", "????z", "????z", "????z",
        "????z"}},
      {0xF7,
       {"?\x7F??z", "????z", "????z", "????z", "????z", "????z", "????z",
        "????z"}},
      {0xF8,
       {"?\x7F??z", "????z", "????z", "????z", "????z", "????z", "????z",
        "????z"}},
      {0xFF,
       {"?\x7F??z", "????z", "????z", "????z", "????z", "????z", "????z",
        "????z"}},
  };
  for (const auto& row : rows) {
    const size_t nLen = row.lead >= 0xF0 ? 4 : row.lead >= 0xE0 ? 3 : 2;
    for (size_t k = 0; k < sizeof(kSeconds); ++k) {
      std::string strSrc;
      strSrc += static_cast<char>(row.lead);
      strSrc += static_cast<char>(kSeconds[k]);
      strSrc.append(nLen - 2, '\x80');
      strSrc += 'z';
      EXPECT_EQ(row.expected[k], Convert(strSrc))
          << std::hex << "lead " << int{row.lead} << " then "
          << int{kSeconds[k]};
    }
  }
}

// The record of the code page's own additions to GBK is what the Windows
// converter writes (checked there against the converter itself) and what
// the POSIX conversion writes.
TEST(Utf8ToAnsiCodePage, RecordedAdditionsAreWrittenAsRecorded) {
  for (size_t r = 0; r < kCp936AdditionRuns; ++r) {
    const Cp936Run& run = kCp936Additions[r];
    if (r > 0) {
      const Cp936Run& prev = kCp936Additions[r - 1];
      EXPECT_GT(run.wFirst, prev.wFirst + prev.wCount - 1) << "run " << r;
    }
    for (uint32_t k = 0; k < run.wCount; ++k) {
      const uint32_t cp = run.wFirst + k;
      const uint32_t code = run.wCode + k;
      const char utf8[] = {static_cast<char>(0xE0 | cp >> 12),
                           static_cast<char>(0x80 | (cp >> 6 & 0x3F)),
                           static_cast<char>(0x80 | (cp & 0x3F)), 0};
      const char two[] = {static_cast<char>(0xC0 | cp >> 6),
                          static_cast<char>(0x80 | (cp & 0x3F)), 0};
      std::string strExpected;
      if (code >= 0x100) strExpected += static_cast<char>(code >> 8);
      strExpected += static_cast<char>(code & 0xFF);
      EXPECT_EQ(strExpected, Convert(cp < 0x800 ? two : utf8))
          << std::hex << "U+" << cp;
    }
  }
}

// Every character of the BMP, each on its own (U+D800..U+DFFF written as
// three-byte forms, which are invalid): all of the results against a digest
// of what the Windows converter writes for code page 936. Where this fails
// and the cases above pass, a character converts differently somewhere in
// the table.
TEST(Utf8ToAnsiCodePage, WholeBmpGivesTheWindowsBytes) {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a, 64 bits
  int nMapped = 0;
  for (uint32_t cp = 1; cp < 0x10000; ++cp) {
    std::string strSrc;
    if (cp < 0x80) {
      strSrc += static_cast<char>(cp);
    } else if (cp < 0x800) {
      strSrc += static_cast<char>(0xC0 | cp >> 6);
      strSrc += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      strSrc += static_cast<char>(0xE0 | cp >> 12);
      strSrc += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
      strSrc += static_cast<char>(0x80 | (cp & 0x3F));
    }
    const std::string strOut = Convert(strSrc);
    if (cp == '?' || strOut.find_first_not_of('?') != std::string::npos)
      ++nMapped;
    // The terminator separates the results.
    for (const char c : strOut + std::string(1, '\0')) {
      hash ^= static_cast<unsigned char>(c);
      hash *= 1099511628211ull;
    }
  }
  EXPECT_EQ(24481, nMapped) << "characters with a code";
  EXPECT_EQ(0xc28fce87fad92b5cull, hash);
}

// A text shorter than both buffers cannot overflow them and may be
// converted without a check per character; any other text takes the general
// path. Each piece below, behind a character of three bytes and one UTF-16
// unit (so that a UTF-16 buffer of the text's length still holds it), is
// converted both ways: every code point (U+D800..U+DFFF as three-byte
// forms), every three-byte sequence led by E0..EF, and every pair of bytes,
// which cuts every kind of sequence short at the text's end.
TEST(Utf8ToAnsiPaths, RoomyAndTightBuffersGiveTheSameBytes) {
  int nCompared = 0, nDiffer = 0;
  std::string strFirst;
  auto compare = [&](const unsigned char* pPiece, size_t nPiece) {
    char szText[8] = "\xE4\xB8\xAD";
    memcpy(szText + 3, pPiece, nPiece);
    szText[3 + nPiece] = 0;
    char roomy[128], tight[128];
    const int nRoomy = PlatformUtf8ToAnsi(szText, roomy, sizeof(roomy), 512);
    const int nTight =
        PlatformUtf8ToAnsi(szText, tight, sizeof(tight), 3 + nPiece);
    ++nCompared;
    if (nRoomy >= 0 && nRoomy == nTight &&
        memcmp(roomy, tight, static_cast<size_t>(nRoomy) + 1) == 0)
      return;
    if (nDiffer++ > 0) return;
    char szHex[4];
    for (size_t i = 0; i < nPiece; ++i) {
      snprintf(szHex, sizeof(szHex), "%02X ", pPiece[i]);
      strFirst += szHex;
    }
  };
  unsigned char piece[4];
  for (uint32_t cp = 1; cp < 0x110000; ++cp) {
    size_t n;
    if (cp < 0x80) {
      piece[0] = static_cast<unsigned char>(cp);
      n = 1;
    } else if (cp < 0x800) {
      piece[0] = static_cast<unsigned char>(0xC0 | cp >> 6);
      piece[1] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
      n = 2;
    } else if (cp < 0x10000) {
      piece[0] = static_cast<unsigned char>(0xE0 | cp >> 12);
      piece[1] = static_cast<unsigned char>(0x80 | (cp >> 6 & 0x3F));
      piece[2] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
      n = 3;
    } else {
      piece[0] = static_cast<unsigned char>(0xF0 | cp >> 18);
      piece[1] = static_cast<unsigned char>(0x80 | (cp >> 12 & 0x3F));
      piece[2] = static_cast<unsigned char>(0x80 | (cp >> 6 & 0x3F));
      piece[3] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
      n = 4;
    }
    compare(piece, n);
  }
  for (unsigned lead = 0xE0; lead <= 0xEF; ++lead) {
    for (unsigned b1 = 1; b1 <= 0xFF; ++b1) {
      for (unsigned b2 = 1; b2 <= 0xFF; ++b2) {
        piece[0] = static_cast<unsigned char>(lead);
        piece[1] = static_cast<unsigned char>(b1);
        piece[2] = static_cast<unsigned char>(b2);
        compare(piece, 3);
      }
    }
  }
  for (unsigned b0 = 1; b0 <= 0xFF; ++b0) {
    for (unsigned b1 = 1; b1 <= 0xFF; ++b1) {
      piece[0] = static_cast<unsigned char>(b0);
      piece[1] = static_cast<unsigned char>(b1);
      compare(piece, 2);
    }
  }
  EXPECT_EQ(0x10FFFF + 16 * 255 * 255 + 255 * 255, nCompared);
  EXPECT_EQ(0, nDiffer) << "first after U+4E2D: " << strFirst;
}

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
      {u8"a😀", 4, 3},     // two '?' above U+FFFF
      {u8"a😀", 3, -1},   {"", 1, 0},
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
  struct {
    const char* pUtf8;
    size_t nUnits;  // UTF-16 units with the terminator
    const char* pGbk;
  } cases[] = {
      {"abc", 4, "abc"},
      {u8"a😀", 4, "a??"},           // two units above U+FFFF
      {"a\xe0\x80\x80", 4, "a??"},  // out of range, then a stray byte
      // A lead byte cut short at the end takes the terminator into its
      // replacement on Windows; the text still needs a terminator's unit.
      {"ab\xf0", 4, "ab?"},
      {"ab\xe4\xb8", 4, "ab?"},
  };
  for (const auto& c : cases) {
    char dst[16];
    EXPECT_EQ(static_cast<int>(strlen(c.pGbk)),
              PlatformUtf8ToAnsi(c.pUtf8, dst, sizeof(dst), c.nUnits))
        << c.pUtf8;
    EXPECT_STREQ(c.pGbk, dst);
    EXPECT_EQ(-1, PlatformUtf8ToAnsi(c.pUtf8, dst, sizeof(dst), c.nUnits - 1))
        << c.pUtf8;
    EXPECT_EQ(dst[0], 0);
  }
}

TEST(Utf8ToAnsiCapacity, CutLeadAtTheEndShowsNothingOfAnEarlierText) {
  // An earlier, longer conversion leaves its characters in memory the next
  // one may reuse; the cut text ends at its own replacement character.
  const std::string strLong(100, 'L');
  for (const char* pCut : {"ab\xf0", "ab\xe4", "ab\xf0\x9f\x98"}) {
    ASSERT_EQ(strLong, Convert(strLong));
    EXPECT_EQ("ab?", Convert(pCut));
  }
}

TEST(Utf8ToAnsiCapacity, LongestMemberTextFitsTheFeedBuffers) {
  // 127 bytes of three-byte characters (42 of them and one byte) become 84
  // GBK bytes and a '?': within the feed's 128-byte destination.
  std::string strSrc;
  for (int i = 0; i < 42; ++i) strSrc += u8"银";
  strSrc += "\xe9";
  const std::string strOut = Convert(strSrc);
  ASSERT_EQ(85u, strOut.size());
  EXPECT_EQ('?', strOut[84]);
  // 127 bytes above U+FFFF (31 characters and three bytes): 62 '?' and one
  // for the cut character.
  strSrc.clear();
  for (int i = 0; i < 31; ++i) strSrc += u8"😀";
  strSrc += "\xf0\x9f\x98";
  EXPECT_EQ(std::string(63, '?'), Convert(strSrc));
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
