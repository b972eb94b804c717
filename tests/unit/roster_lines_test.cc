// Reading a roster file into lines: one line from one line feed to the next,
// however long, line ends removed (the line feed, then the text from the last
// carriage return on), empty lines skipped, and a read error told apart from
// the end of the file.
#include "roster_feed/roster_lines.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/support/fake_host.h"
#include "tests/support/temp_dir.h"

namespace {

using tavrink_test::TempDir;
using tavrink_test::WriteFile;

std::vector<std::string> Lines(const CRosterLines& lines) {
  std::vector<std::string> v;
  for (int i = 0; i < lines.Count(); ++i) v.push_back(lines.Line(i));
  return v;
}

// The rule in its plainest form: the file cut after each line feed, each
// piece cut at its line feed and then at its last carriage return.
std::vector<std::string> ReferenceLines(const std::string& strBytes) {
  std::vector<std::string> v;
  size_t nStart = 0;
  while (nStart < strBytes.size()) {
    size_t nEnd = strBytes.find('\n', nStart);
    if (nEnd == std::string::npos) nEnd = strBytes.size();
    std::string strLine = strBytes.substr(nStart, nEnd - nStart);
    const size_t nCr = strLine.rfind('\r');
    if (nCr != std::string::npos) strLine.resize(nCr);
    if (!strLine.empty()) v.push_back(strLine);
    nStart = nEnd + 1;
  }
  return v;
}

class RosterLinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pDir = std::make_unique<TempDir>("roster_lines");
    m_dir = m_pDir->Path();
  }
  void TearDown() override { m_pDir.reset(); }

  // Writes bytes to a file and reads it back with the given size hint
  // (-2: the stream's own size).
  int Read(const std::string& bytes, CRosterLines* pLines,
           long long nHint = -2) {
    const std::string path = m_dir + "/f.tsv";
    WriteFile(path, bytes);
    FILE* f = PlatformOpenBinary(path.c_str());
    EXPECT_NE(nullptr, f);
    if (f == nullptr) return -1;
    const int iRet =
        nHint == -2 ? pLines->ReadFrom(f) : pLines->ReadFrom(f, nHint);
    fclose(f);
    return iRet;
  }

  std::unique_ptr<TempDir> m_pDir;
  std::string m_dir;
};

struct LineCase {
  const char* pName;
  std::string strBytes;
  std::vector<std::string> vecLines;
};

TEST_F(RosterLinesTest, CutsLinesAndRemovesLineEnds) {
  const std::string k1022(1022, 'a'), k1023(1023, 'b'), k1024(1024, 'c');
  const LineCase cases[] = {
      {"empty file", "", {}},
      {"LF ends", "ab\ncd\n", {"ab", "cd"}},
      {"CR LF ends", "ab\r\ncd\r\n", {"ab", "cd"}},
      {"last line without end", "ab\ncd", {"ab", "cd"}},
      {"empty lines only", "\n\r\n\n\r\n", {}},
      {"empty lines skipped", "\nab\n\n\r\ncd\n\n", {"ab", "cd"}},
      {"CR inside a line cuts it", "AB\rCD\n", {"AB"}},
      {"last CR counts", "a\rb\rc\nx\r\r\n", {"a\rb", "x\r"}},
      {"CR alone at the end", "ab\r", {"ab"}},
      {"line of spaces is kept", "   \n", {"   "}},
      {"tabs are kept", "\t\t\n", {"\t\t"}},
      {"zero byte is kept", std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
      // However long a line, it stays one: no cut at 1023 bytes, as a read
      // into a fixed buffer would make.
      {"1500 bytes stay one line",
       std::string(1500, 'x') + "\n",
       {std::string(1500, 'x')}},
      {"1023 bytes and LF", k1023 + "\nz\n", {k1023, "z"}},
      {"1023 bytes and CR LF", k1023 + "\r\nz\r\n", {k1023, "z"}},
      {"1022 bytes and CR LF", k1022 + "\r\nz\r\n", {k1022, "z"}},
      {"1024 bytes", k1024 + "\n", {k1024}},
      {"CR after 1023 bytes cuts the line", k1023 + "\ryz\n", {k1023}},
      {"CR after 1500 bytes cuts the line",
       std::string(1500, 'e') + "\r" + std::string(600, 'f') + "\n",
       {std::string(1500, 'e')}},
      {"1 MiB without a line end",
       std::string(1 << 20, 'g'),
       {std::string(1 << 20, 'g')}},
  };
  // Each case also read into the blocks of the cases before it, as a
  // feed's next load is: small into large and large into small.
  CRosterLines reused;
  for (const LineCase& c : cases) {
    CRosterLines lines;
    ASSERT_EQ(ROSTER_READ_OK, Read(c.strBytes, &lines)) << c.pName;
    EXPECT_EQ(c.vecLines, Lines(lines)) << c.pName;
    EXPECT_EQ(c.vecLines.empty(), lines.Empty()) << c.pName;
    ASSERT_EQ(ROSTER_READ_OK, Read(c.strBytes, &reused)) << c.pName;
    EXPECT_EQ(c.vecLines, Lines(reused)) << c.pName << ", read again";
    EXPECT_EQ(lines.LastLineOpen(), reused.LastLineOpen()) << c.pName;
    EXPECT_TRUE(reused.SameBytes(lines)) << c.pName;
  }
}

// An open last line can be kept out of the count (a feed holds it back
// while the file may still be written); versions compare by their bytes.
TEST_F(RosterLinesTest, OpenLastLineIsWithheldAndVersionsCompareByBytes) {
  CRosterLines open, ended, longer;
  ASSERT_EQ(ROSTER_READ_OK, Read("ab\ncd", &open));
  ASSERT_EQ(ROSTER_READ_OK, Read("ab\ncd\n", &ended));
  ASSERT_EQ(ROSTER_READ_OK, Read("ab\ncd\nef", &longer));
  EXPECT_TRUE(open.WithholdOpenLine());
  EXPECT_EQ(std::vector<std::string>{"ab"}, Lines(open));
  EXPECT_FALSE(open.Empty());
  open.ReleaseOpenLine();
  EXPECT_EQ((std::vector<std::string>{"ab", "cd"}), Lines(open));
  EXPECT_FALSE(ended.WithholdOpenLine());
  EXPECT_EQ(2, ended.Count());

  EXPECT_TRUE(ended.Extends(open));
  EXPECT_TRUE(longer.Extends(ended));
  EXPECT_FALSE(open.Extends(ended));
  EXPECT_FALSE(open.Extends(open));
  EXPECT_TRUE(open.SameBytes(open));
  EXPECT_FALSE(ended.SameBytes(open));
  // A read starts with nothing withheld.
  EXPECT_TRUE(longer.WithholdOpenLine());
  ASSERT_EQ(ROSTER_READ_OK, Read("gh", &longer));
  EXPECT_EQ(std::vector<std::string>{"gh"}, Lines(longer));
}

TEST_F(RosterLinesTest, MatchesThePlainRuleOnRandomFiles) {
  // Short runs of text and runs of up to 4000 bytes between line ends, CRs
  // and line feeds in odd places and double-byte text: byte for byte what
  // the plain rule gives.
  std::mt19937 rng(20201105);
  const char kText[] = {'a', ' ', '\t', '\xB0', '\xA1'};
  const char kEnds[] = {'\r', '\n'};
  // One object for all: each file is read into the blocks of the one
  // before.
  CRosterLines lines;
  for (int iFile = 0; iFile < 40; ++iFile) {
    std::string bytes;
    // The last files are read in several pieces: lines, CR runs and
    // double-byte characters across the pieces' borders.
    const int nRuns = iFile >= 36 ? 2000 : 1 + static_cast<int>(rng() % 60);
    for (int r = 0; r < nRuns; ++r) {
      const bool bLong = rng() % 4 == 0;
      const size_t nRun = bLong ? 900 + rng() % 3100 : rng() % 80;
      for (size_t i = 0; i < nRun; ++i)
        bytes += rng() % (bLong ? 1500 : 40) == 0 ? kEnds[rng() % 2]
                                                  : kText[rng() % 5];
      bytes += rng() % 2 ? "\n" : "\r\n";
    }
    ASSERT_EQ(ROSTER_READ_OK, Read(bytes, &lines));
    ASSERT_EQ(ReferenceLines(bytes), Lines(lines)) << "file " << iFile;
    // A stream that does not tell its size grows its block as it goes.
    CRosterLines grown;
    ASSERT_EQ(ROSTER_READ_OK, Read(bytes, &grown, -1));
    ASSERT_EQ(ReferenceLines(bytes), Lines(grown)) << "file " << iFile;
  }
}

TEST_F(RosterLinesTest, SizeHintOnlySizesTheFirstBuffer) {
  // A stream that cannot tell its size, or one that grew after it was
  // measured, is still read to its end.
  std::string bytes;
  std::vector<std::string> expected;
  for (int i = 0; i < 20000; ++i) {
    expected.push_back("line " + std::to_string(i) + "\tvalue");
    bytes += expected.back() + "\r\n";
  }
  for (long long nHint : {-1LL, 0LL, 10LL, 70000LL}) {
    CRosterLines lines;
    ASSERT_EQ(ROSTER_READ_OK, Read(bytes, &lines, nHint)) << nHint;
    EXPECT_EQ(expected, Lines(lines)) << "hint " << nHint;
  }
}

TEST_F(RosterLinesTest, IndexGrowsWhenLinesGetShorter) {
  // The index is sized from the first stretch of the file: long lines
  // there, then many short ones.
  std::string bytes;
  for (int i = 0; i < 400; ++i) bytes += std::string(1000, 'L') + "\n";
  for (int i = 0; i < 60000; ++i) bytes += std::to_string(i % 10) + "\n";
  CRosterLines lines;
  ASSERT_EQ(ROSTER_READ_OK, Read(bytes, &lines));
  ASSERT_EQ(60400, lines.Count());
  EXPECT_EQ(ReferenceLines(bytes), Lines(lines));
}

TEST_F(RosterLinesTest, ReadErrorIsNotTheEndOfTheFile) {
  // A directory opens on some systems and then fails to read.
  FILE* f = PlatformOpenBinary(m_dir.c_str());
  if (f == nullptr) GTEST_SKIP() << "directories do not open here";
  CRosterLines lines;
  EXPECT_EQ(ROSTER_READ_ERROR, lines.ReadFrom(f));
  fclose(f);
}

TEST_F(RosterLinesTest, SwapExchangesWholeLists) {
  CRosterLines a, b;
  ASSERT_EQ(ROSTER_READ_OK, Read("one\ntwo\n", &a));
  ASSERT_EQ(ROSTER_READ_OK, Read("three\n", &b));
  a.Swap(b);
  EXPECT_EQ(std::vector<std::string>{"three"}, Lines(a));
  EXPECT_EQ((std::vector<std::string>{"one", "two"}), Lines(b));
  b.Clear();
  EXPECT_TRUE(b.Empty());
  EXPECT_EQ(0, b.Count());
}

}  // namespace
