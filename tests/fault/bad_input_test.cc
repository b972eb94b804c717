// Input files of every wrong kind: garbage, cut-off XML, byte-order marks,
// UTF-16, zero bytes, broken UTF-8 and GBK, lines of megabytes, millions of
// records. What the feeds make of each: their result, their lines and the
// records they send, every value within its field.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "host_link/wire.h"
#include "member_feed/deal_xyhg.h"
#include "member_feed/member_xml.h"
#include "platform/test_hooks.h"
#include "roster_feed/deal_jyxx.h"
#include "stand_ins/korvex/decoder.h"
#include "tests/fault/fault_fixture.h"

namespace tavrink_fault {
namespace {

using tavrink_test::Recorder;
using tavrink_test::WriteFile;

// A record's values in pack order.
typedef std::vector<std::string> Values;

// What a feed made of a file: the load's result and lines, and the records
// of one whole pass.
struct Outcome {
  int iResult;
  std::vector<Line> lines;
  std::vector<Values> records;
  bool operator==(const Outcome& o) const {
    return iResult == o.iResult && lines == o.lines && records == o.records;
  }
};

std::ostream& operator<<(std::ostream& os, const Outcome& o) {
  os << "result " << o.iResult << ";";
  for (const Line& l : o.lines) os << " [" << l.first << " " << l.second << "]";
  for (const Values& r : o.records) {
    os << " {";
    for (const std::string& v : r) {
      os << " \"";
      for (unsigned char ch : v) {
        if (ch >= 0x20 && ch < 0x7F) {
          os << ch;
        } else {
          char sz[8];
          snprintf(sz, sizeof(sz), "\\x%02X", ch);
          os << sz;
        }
      }
      os << "\"";
    }
    os << " }";
  }
  return os;
}

// A literal's bytes, zero bytes included.
template <size_t N>
std::string Bytes(const char (&sz)[N]) {
  return std::string(sz, N - 1);
}

std::string Utf16Le(const std::string& strAscii) {
  std::string s = "\xFF\xFE";
  for (char ch : strAscii) s += std::string{ch, '\0'};
  return s;
}

std::string Utf16Be(const std::string& strAscii) {
  std::string s = "\xFE\xFF";
  for (char ch : strAscii) s += std::string{'\0', ch};
  return s;
}

std::string Garbage(unsigned nSeed, size_t nBytes) {
  std::mt19937 rng(nSeed);
  std::string s(nBytes, 0);
  for (char& ch : s) ch = static_cast<char>(rng() & 0xFF);
  return s;
}

// Values of the messages sent since the last take.
std::vector<Values> TakeValues() {
  std::vector<Values> records;
  for (const tavrink_test::SentMessage& sent : Recorder::Sent()) {
    korvex::DecodedMessage msg;
    std::string strError;
    EXPECT_TRUE(korvex::DecodeMessage(sent.strBytes.data(),
                                      sent.strBytes.size(), &msg, &strError))
        << strError;
    Values values;
    for (const korvex::PackField& f : msg.stPack.vecFields)
      values.push_back(f.strValue);
    records.push_back(values);
  }
  Recorder::Sent().clear();
  return records;
}

// One member in a member file.
std::string Member(const std::string& strId, const std::string& strName,
                   const std::string& strShort = "") {
  return "<Member><MemberID>" + strId + "</MemberID><MemberName>" + strName +
         "</MemberName><MemberShortName>" + strShort +
         "</MemberShortName></Member>\n";
}

std::string MemberList(const std::string& strMembers) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<MemberList>\n" +
         strMembers + "</MemberList>\n";
}

class BadInputTest : public FaultTest {
 protected:
  // Loads the bytes as the member file and sends one pass.
  Outcome MemberOutcome(const std::string& strBytes) {
    WriteFile(Path("m.xml"), strBytes);
    HostConfig().Set(kFileSection, kMemberFileKey, Path("m.xml"));
    CDealXyhg feed(&Config());
    EXPECT_EQ(0, feed.Init());
    TakeLines();
    Outcome o{feed.PrepareXyhgLend(), TakeLines(), {}};
    for (size_t i = 0; i <= strBytes.size() && feed.DealTimeCall() != 1; ++i) {
    }
    o.records = TakeValues();
    EXPECT_TRUE(TakeLines().empty());
    return o;
  }
  // Loads the bytes as the investor file and sends one pass.
  Outcome InvestorOutcome(const std::string& strBytes) {
    WriteFile(Path("i.tsv"), strBytes);
    HostConfig().Set(kFileSection, kInvestorFileKey, Path("i.tsv"));
    CDealJyxx feed(&Config(), kInvestorFileKey);
    EXPECT_EQ(0, feed.Init());
    TakeLines();
    Outcome o{feed.LoadFromFile(), TakeLines(), {}};
    // A file seen at rest: its last line goes out whether it ends in a line
    // feed or not.
    PlatformAddTestMillis(kRosterQuietMillis);
    for (size_t i = 0; i <= strBytes.size() && feed.SendStep() != 1; ++i) {
    }
    o.records = TakeValues();
    TakeLines();  // an empty file's line is the empty-file test's matter
    return o;
  }
};

const Line kNotLoaded = {2, "[CDealXyhg::PrepareXyhgLend] 加载文件失败!"};
const Line kNoRoot = {2, "[CDealXyhg::PrepareXyhgLend] 根元素为空!"};

TEST_F(BadInputTest, MemberFiles) {
  const std::string strTwo =
      Member("1", u8"甲银行", u8"甲") + Member("2", "Bank B", "B");
  const std::vector<Values> two = {{"1", "甲银行", "甲"}, {"2", "Bank B", "B"}};
  const struct {
    const char* pName;
    std::string strBytes;
    Outcome expected;
  } cases[] = {
      {"binary garbage", Garbage(1, 4096), {-1, {kNotLoaded}, {}}},
      // The parser reads no further than the first byte behind the root
      // element that opens no markup.
      {"garbage behind the root element",
       MemberList(strTwo) + Garbage(2, 64),
       {0, {}, two}},
      {"UTF-8 byte-order mark",
       "\xEF\xBB\xBF" + MemberList(strTwo),
       {0, {}, two}},
      {"UTF-16 LE",
       Utf16Le(MemberList(Member("1", "A"))),
       {-1, {kNotLoaded}, {}}},
      {"UTF-16 BE",
       Utf16Be(MemberList(Member("1", "A"))),
       {-1, {kNotLoaded}, {}}},
      // The file's text ends at its first zero byte.
      {"zero byte inside a name",
       MemberList(Member("1", std::string("Ba\0nk", 5)) + Member("2", "B")),
       {-1, {kNotLoaded}, {}}},
      {"zero bytes behind the root element",
       MemberList(strTwo) + std::string(8, '\0') + "<junk",
       {0, {}, two}},
      {"only a declaration", "<?xml version=\"1.0\"?>\n", {-1, {kNoRoot}, {}}},
      // Broken UTF-8 in a name becomes '?', one for each broken sequence...
      {"name A\\x80B",
       MemberList(Member("1",
                         "A\x80"
                         "B")),
       {0, {}, {{"1", "A?B", ""}}}},
      {"name \\xFF",
       MemberList(Member("1", "\xFF")),
       {0, {}, {{"1", "?", ""}}}},
      {"name \\xC0\\xAF (overlong)",
       MemberList(Member("1", "\xC0\xAF")),
       {0, {}, {{"1", "??", ""}}}},
      // (a second byte outside its lead's range ends the sequence after
      // it, as on Windows)
      {"name \\xED\\xA0\\x80 (surrogate)",
       MemberList(Member("1", "\xED\xA0\x80")),
       {0, {}, {{"1", "??", ""}}}},
      {"name \\xF4\\x90\\x80\\x80 (beyond U+10FFFF)",
       MemberList(Member("1", "\xF4\x90\x80\x80")),
       {0, {}, {{"1", "???", ""}}}},
      {"cut sequence inside a name",
       MemberList(Member("1", "x\xE4\xB8 y")),
       {0, {}, {{"1", "x? y", ""}}}},
      // ...but a sequence cut short right before markup makes the parser
      // step over the '<': the file is not well-formed and is refused.
      {"name ending in a cut sequence",
       MemberList(Member("1", "x\xE4\xB8")),
       {-1, {kNotLoaded}, {}}},
      // Identifiers are not converted: their bytes go out as they are.
      {"invalid UTF-8 in an identifier",
       MemberList(Member("\x80\xFF", "A")),
       {0, {}, {{"\x80\xFF", "A", ""}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pName);
    EXPECT_EQ(c.expected, MemberOutcome(c.strBytes));
  }
}

// A member file cut off anywhere before the end of its root element is
// refused whole; from there on it loads whole.
TEST_F(BadInputTest, TruncatedMemberFiles) {
  const std::string strFile =
      MemberList(Member("1", u8"甲银行", u8"甲") + Member("2", "B", "B"));
  const size_t nRootEnd = strFile.rfind("</MemberList>") + 13;
  const Outcome whole = {0, {}, {{"1", "甲银行", "甲"}, {"2", "B", "B"}}};
  for (size_t n = 0; n <= strFile.size(); ++n) {
    SCOPED_TRACE(n);
    const Outcome o = MemberOutcome(strFile.substr(0, n));
    if (n >= nRootEnd) {
      EXPECT_EQ(whole, o);
    } else {
      EXPECT_EQ(-1, o.iResult);
      EXPECT_TRUE(o.records.empty());
      ASSERT_EQ(1u, o.lines.size());
      EXPECT_TRUE(o.lines[0] == kNotLoaded || o.lines[0] == kNoRoot)
          << o.lines[0].second;
    }
  }
}

TEST_F(BadInputTest, RosterFiles) {
  // Investor records in pack order: identifier, type, name, agency number.
  const struct {
    const char* pName;
    std::string strBytes;
    std::vector<Values> records;
  } cases[] = {
      // The bytes are the module's to pass on, not to interpret: a mark
      // stays part of the first identifier.
      {"UTF-8 byte-order mark",
       "\xEF\xBB\xBFI1\tA1\tname\t01\nI2\tA2\tname\t02\n",
       {{"\xEF\xBB\xBFI1", "01", "name", "A1"}, {"I2", "02", "name", "A2"}}},
      // UTF-16 is not text to the module: every value ends at its first
      // zero byte, and the zero byte behind each line feed is a line.
      {"UTF-16 LE",
       Utf16Le("I1\tA1\tname\t01\nI2\tA2\tname\t02\n"),
       {{"\xFF\xFEI", "", "", ""}, {"", "", "", ""}, {"", "", "", ""}}},
      {"UTF-16 BE",
       Utf16Be("I1\tA1\tname\t01\nI2\tA2\tname\t02\n"),
       {{"\xFE\xFF", "", "", ""}, {"", "", "", ""}}},
      // A zero byte ends the value it is in; the fields after it are read.
      {"zero bytes inside lines",
       Bytes("I1\0X\tA1\tna\0me\t01\n\0\tA2\t\0\t02\n"),
       {{"I1", "01", "na", "A1"}, {"", "02", "", "A2"}}},
      // Bytes that are no GBK pass as they are; a cut to the field's width
      // never keeps the lead byte of a pair without its trail byte.
      {"invalid GBK",
       "I\x81\tABCDE\x81\t\x80\xFF\x80\t\xFF\n"
       "I2\tABCDE\x81\x40\tname\t0\x81\x40\n",
       {{"I\x81", "\xFF", "\x80\xFF\x80", "ABCDE\x81"},
        {"I2", "0", "name", "ABCDE"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pName);
    EXPECT_EQ((Outcome{0, {}, c.records}), InvestorOutcome(c.strBytes));
  }
}

// Whatever the bytes, every line gives one record, and every value fits
// its field and holds none of the bytes that end values or lines.
TEST_F(BadInputTest, RosterGarbageKeepsEveryValueInItsField) {
  const size_t widths[] = {10, 2, 255, 6};  // in pack order
  for (unsigned nSeed = 1; nSeed <= 8; ++nSeed) {
    SCOPED_TRACE(nSeed);
    // Tabs and line feeds often enough for many short fields and lines.
    std::string strBytes = Garbage(nSeed, 64 * 1024);
    for (size_t i = 0; i < strBytes.size(); i += 7 + (i % 13))
      strBytes[i] = (i % 3 == 0) ? '\n' : '\t';
    const Outcome o = InvestorOutcome(strBytes);
    EXPECT_EQ(0, o.iResult);
    EXPECT_TRUE(o.lines.empty());
    EXPECT_GT(o.records.size(), 1000u);
    for (const Values& r : o.records) {
      ASSERT_EQ(4u, r.size());
      for (size_t k = 0; k < 4; ++k) {
        EXPECT_LE(r[k].size(), widths[k]);
        EXPECT_EQ(std::string::npos,
                  r[k].find_first_of(std::string("\0\t\n", 3)));
        // Trimmed; a value cut to its field may end in a space that was
        // inside the field.
        if (!r[k].empty()) {
          EXPECT_NE(' ', r[k].front());
        }
        if (!r[k].empty() && r[k].size() + 1 < widths[k]) {
          EXPECT_NE(' ', r[k].back());
        }
      }
    }
  }
}

// A line of 10 MB is one record, its fields cut to their widths; the line
// after it is whole.
TEST_F(BadInputTest, TenMegabyteRosterLine) {
  const size_t nLine = 10 * 1024 * 1024;
  std::string strBytes = "I1\tA1\t" + std::string(nLine, 'x');
  // Tabs far into the line: the fourth field begins after 5 MB, and tabs
  // past the fourth change nothing.
  strBytes[nLine / 2] = '\t';
  strBytes[nLine / 2 + 3] = '\t';
  strBytes[nLine / 2 + 1] = '0';
  strBytes[nLine / 2 + 2] = '7';
  strBytes += "\nI2\tA2\tname\t02\n";
  const Outcome o = InvestorOutcome(strBytes);
  EXPECT_EQ(0, o.iResult);
  EXPECT_TRUE(o.lines.empty());
  EXPECT_EQ((std::vector<Values>{{"I1", "07", std::string(255, 'x'), "A1"},
                                 {"I2", "02", "name", "A2"}}),
            o.records);
}

// Counts the messages of a long run and keeps the first and the last, so
// that a million records do not have to be held.
struct Tally {
  static long& Count() {
    static long n = 0;
    return n;
  }
  static std::string& First() {
    static std::string s;
    return s;
  }
  static std::string& Last() {
    static std::string s;
    return s;
  }
  static int TAVRINK_CALL OnSend(const char* buffer, int length, int, int,
                                 int) {
    Last().assign(buffer, static_cast<size_t>(length));
    if (Count()++ == 0) First() = Last();
    return 0;
  }
  static void Install() {
    Count() = 0;
    CallbackRegister(CALLBACK_TYPE_SEND, reinterpret_cast<void*>(&OnSend));
  }
  static Values Decode(const std::string& strBytes) {
    korvex::DecodedMessage msg;
    std::string strError;
    EXPECT_TRUE(korvex::DecodeMessage(strBytes.data(), strBytes.size(), &msg,
                                      &strError))
        << strError;
    Values values;
    for (const korvex::PackField& f : msg.stPack.vecFields)
      values.push_back(f.strValue);
    return values;
  }
};

// A million investors: loaded at once, then one per timer call, the pass
// ending after the last.
TEST_F(BadInputTest, MillionRosterLines) {
  const int nLines = 1000000;
  std::string strBytes;
  strBytes.reserve(static_cast<size_t>(nLines) * 30);
  char szLine[64];
  for (int i = 0; i < nLines; ++i) {
    snprintf(szLine, sizeof(szLine), "I%07d\tA%05d\tname %d\t%02d\n", i,
             i % 100000, i, i % 100);
    strBytes += szLine;
  }
  Configure(kInvestorFileKey, "i.tsv", strBytes);
  CDealJyxx feed(&Config(), kInvestorFileKey);
  ASSERT_EQ(0, feed.Init());
  ASSERT_EQ(0, feed.LoadFromFile());
  Tally::Install();
  int nSteps = 0;
  while (feed.SendStep() == 0 && nSteps <= nLines) ++nSteps;
  EXPECT_EQ(nLines, nSteps);
  EXPECT_EQ(nLines, Tally::Count());
  EXPECT_EQ((Values{"I0000000", "00", "name 0", "A00000"}),
            Tally::Decode(Tally::First()));
  EXPECT_EQ((Values{"I0999999", "99", "name 999999", "A99999"}),
            Tally::Decode(Tally::Last()));
  EXPECT_TRUE(TakeLines().empty());
}

// A hundred thousand members, in the file in descending order: held and
// sent in ascending identifier order, one per timer call.
TEST_F(BadInputTest, HundredThousandMembers) {
  const int nMembers = 100000;
  std::string strMembers;
  char szId[16];
  for (int i = nMembers - 1; i >= 0; --i) {
    snprintf(szId, sizeof(szId), "%06d", i);
    strMembers += Member(szId, std::string("Member ") + szId, szId);
  }
  Configure(kMemberFileKey, "m.xml", MemberList(strMembers));
  CDealXyhg feed(&Config());
  ASSERT_EQ(0, feed.Init());
  ASSERT_EQ(0, feed.PrepareXyhgLend());
  Tally::Install();
  int nSteps = 1;
  while (feed.DealTimeCall() == 0 && nSteps <= nMembers) ++nSteps;
  EXPECT_EQ(nMembers, nSteps);
  EXPECT_EQ(nMembers, Tally::Count());
  EXPECT_EQ((Values{"000000", "Member 000000", "000000"}),
            Tally::Decode(Tally::First()));
  EXPECT_EQ((Values{"099999", "Member 099999", "099999"}),
            Tally::Decode(Tally::Last()));
  EXPECT_TRUE(TakeLines().empty());
}

// Many attributes cost the reader no more than their number, however they
// are spread: one element with many, then many elements with nine each
// (enough to need the reader's name table). The work is counted, not
// timed: a table cleared at its largest size for each element would cost
// the product of the two.
TEST_F(BadInputTest, ManyAttributesCostTheirNumberOnly) {
  const int nMany = 20000, nMembers = 20000;
  std::string strFile = "<MemberList";
  for (int i = 0; i < nMany; ++i) strFile += " a" + std::to_string(i) + "=''";
  strFile += ">\n";
  for (int i = 0; i < nMembers; ++i) {
    strFile += "<Member";
    for (int k = 0; k < 9; ++k) strFile += " b" + std::to_string(k) + "='1'";
    strFile += "><MemberID>" + std::to_string(i) + "</MemberID></Member>\n";
  }
  strFile += "</MemberList>\n";
  Configure(kMemberFileKey, "m.xml", strFile);
  ASSERT_EQ(0, InitHQScan(0, 0, 0, &Config()));
  TakeLines();
  const uint64_t nBefore = MemberXmlNameWork();
  EXPECT_EQ(Sends(kMemberFn, "0"), Tick());  // loaded, the first sent
  const uint64_t nWork = MemberXmlNameWork() - nBefore;
  const uint64_t nAttributes = nMany + 9ULL * nMembers;
  EXPECT_GT(nWork, 0u);
  EXPECT_LE(nWork, 16 * nAttributes);
  EXPECT_TRUE(TakeLines().empty());
  ReleaseHQScan();
  TakeLines();
}

}  // namespace
}  // namespace tavrink_fault
