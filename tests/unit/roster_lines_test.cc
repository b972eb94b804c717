// Reading a roster file into lines: pieces of at most 1023 bytes, line ends
// removed (last line feed, then last carriage return), empty lines skipped,
// and a read error told apart from the end of the file.
#include "roster_feed/roster_lines.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/support/fake_host.h"

namespace {

using tavrink_test::MakeTempDir;
using tavrink_test::WriteFile;

std::vector<std::string> Lines(const CRosterLines& lines) {
  std::vector<std::string> v;
  for (int i = 0; i < lines.Count(); ++i) v.push_back(lines.Line(i));
  return v;
}

// The rule in its plainest form: reads of at most 1023 bytes that stop
// after a line feed, each cut at its last line feed and then at its last
// carriage return. Valid for bytes without zeros.
std::vector<std::string> ReferenceLines(const std::string& strPath) {
  std::vector<std::string> v;
  FILE* f = fopen(strPath.c_str(), "rb");
  if (f == nullptr) return v;
  char szPiece[1024];
  while (fgets(szPiece, sizeof(szPiece), f) != nullptr) {
    if (char* p = strrchr(szPiece, '\n')) *p = 0;
    if (char* p = strrchr(szPiece, '\r')) *p = 0;
    if (szPiece[0] != 0) v.push_back(szPiece);
  }
  fclose(f);
  return v;
}

class RosterLinesTest : public ::testing::Test {
 protected:
  void SetUp() override { m_dir = MakeTempDir("roster_lines"); }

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

  std::string m_dir;
};

struct LineCase {
  const char* pName;
  std::string strBytes;
  std::vector<std::string> vecLines;
};

TEST_F(RosterLinesTest, CutsPiecesAndRemovesLineEnds) {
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
      {"1500 bytes: 1023 and 477",
       std::string(1500, 'x') + "\n",
       {std::string(1023, 'x'), std::string(477, 'x')}},
      {"boundary right before LF", k1023 + "\nz\n", {k1023, "z"}},
      {"boundary right before CR LF", k1023 + "\r\nz\r\n", {k1023, "z"}},
      {"boundary inside CR LF", k1022 + "\r\nz\r\n", {k1022, "z"}},
      {"one byte past the boundary",
       k1024 + "\n",
       {std::string(1023, 'c'), "c"}},
      {"CR opens the next piece", k1023 + "\ryz\n", {k1023}},
      {"two full pieces",
       std::string(2046, 'd') + "\n",
       {std::string(1023, 'd'), std::string(1023, 'd')}},
  };
  for (const LineCase& c : cases) {
    CRosterLines lines;
    ASSERT_EQ(ROSTER_READ_OK, Read(c.strBytes, &lines)) << c.pName;
    EXPECT_EQ(c.vecLines, Lines(lines)) << c.pName;
    EXPECT_EQ(c.vecLines.empty(), lines.Empty()) << c.pName;
  }
}

TEST_F(RosterLinesTest, MatchesPieceByPieceReadsOnRandomFiles) {
  // Short and long runs of text between line ends, CRs in odd places and
  // double-byte text: byte for byte what piecewise reads give.
  std::mt19937 rng(20201105);
  const char kBytes[] = {'a', ' ', '\t', '\r', '\n', '\xB0', '\xA1'};
  for (int iFile = 0; iFile < 40; ++iFile) {
    std::string bytes;
    const int nRuns = 1 + static_cast<int>(rng() % 60);
    for (int r = 0; r < nRuns; ++r) {
      const size_t nRun = rng() % 4 == 0 ? 900 + rng() % 1300 : rng() % 80;
      for (size_t i = 0; i < nRun; ++i)
        bytes += rng() % 40 == 0 ? kBytes[rng() % 5] : kBytes[rng() % 7];
      bytes += rng() % 2 ? "\n" : "\r\n";
    }
    CRosterLines lines;
    ASSERT_EQ(ROSTER_READ_OK, Read(bytes, &lines));
    ASSERT_EQ(ReferenceLines(m_dir + "/f.tsv"), Lines(lines))
        << "file " << iFile;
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
  EXPECT_EQ(ReferenceLines(m_dir + "/f.tsv"), Lines(lines));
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
