// The roster feed: set-up, daily loading, field cutting and trimming, and
// the messages it sends, read back with the messaging library's decoder.
#include "roster_feed/deal_jyxx.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host_link/module_state.h"
#include "host_link/wire.h"
#include "platform/test_hooks.h"
#include "stand_ins/korvex/decoder.h"
#include "tests/support/module_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using tavrink_test::ModuleTest;
using tavrink_test::Recorder;
using tavrink_test::WriteFile;

typedef std::vector<std::string> Record;  // values in pack order

const int kInvestorFn = INVESTOR_FUNCTION_NO;
const int kTraderFn = TRADER_FUNCTION_NO;

// Fixtures are read in place; files that a test writes go under Path instead.
std::string Fixture(const std::string& name) {
  return std::string(TAVRINK_FIXTURES) + "/roster/" + name;
}

// A failed decode marks the test as failed but does not stop it, so the caller goes on with
// whatever the decoder left in msg.
korvex::DecodedMessage Decode(const tavrink_test::SentMessage& sent) {
  korvex::DecodedMessage msg;
  std::string err;
  EXPECT_TRUE(korvex::DecodeMessage(sent.strBytes.data(), sent.strBytes.size(),
                                    &msg, &err))
      << err;
  return msg;
}

// Drives a single CDealJyxx without the coordinator. A test sets the feed up with Feed, Investors
// or Traders, calls LoadFromFile itself, steps the feed and reads the outcome back from the
// recorder. Set-up does not load, so a feed that is stepped before LoadFromFile has no lines.
class RosterFeedTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    m_pDir = std::make_unique<tavrink_test::TempDir>("roster_feed");
    m_dir = m_pDir->Path();
    // Taken before the test creates a feed, so that objects are counted as a difference, whatever
    // the process already held.
    m_nLiveBefore = KorvexLiveObjects();
  }
  void TearDown() override {
    // The base fixture releases the module first; the folder goes after it, the reverse of SetUp.
    ModuleTest::TearDown();
    m_pDir.reset();
  }

  std::string Path(const std::string& name) { return m_dir + "/" + name; }

  // A feed for key whose configured path is path, set up with Init.
  std::unique_ptr<CDealJyxx> Feed(const char* pKey, const std::string& path,
                                  int iInit = 0) {
    HostConfig().Set(kFileSection, pKey, path);
    std::unique_ptr<CDealJyxx> feed(new CDealJyxx(&HostConfig(), pKey));
    // A result other than the expected one fails the test, but the feed is handed back even when
    // Init fails, since some tests go on to load, step or destroy such a feed.
    EXPECT_EQ(iInit, feed->Init()) << path;
    return feed;
  }
  std::unique_ptr<CDealJyxx> Investors(const std::string& bytes) {
    WriteFile(Path("i.tsv"), bytes);
    return Feed(kInvestorFileKey, Path("i.tsv"));
  }
  std::unique_ptr<CDealJyxx> Traders(const std::string& bytes) {
    WriteFile(Path("t.tsv"), bytes);
    return Feed(kTraderFileKey, Path("t.tsv"));
  }

  // Steps the feed until it reports that it is through (at most nMax
  // steps) and returns the values of the records sent meanwhile.
  std::vector<Record> SendPass(CDealJyxx& feed, int iFunctionNo,
                               int nMax = 100) {
    // Records of earlier steps are dropped, so a pass that is picked up in the middle returns just
    // its remaining records.
    Recorder::Sent().clear();
    int nSteps = 0;
    // The condition does the stepping, and a step is counted when it answers 0. Three lines give
    // three counted steps, and the fourth answers 1 and ends the loop with nSteps at 3. A feed
    // that keeps answering 0 stops at nMax and fails the check below instead of hanging the test.
    while (feed.SendStep() == 0 && ++nSteps < nMax) {
    }
    EXPECT_LT(nSteps, nMax) << "the feed never reported that it is through";
    return TakeRecords(iFunctionNo);
  }

  // The values of the records sent since the last take, each checked to
  // carry the function number.
  std::vector<Record> TakeRecords(int iFunctionNo) {
    std::vector<Record> records;
    for (const auto& sent : Recorder::Sent()) {
      const korvex::DecodedMessage msg = Decode(sent);
      EXPECT_EQ(iFunctionNo, msg.iFunctionNo);
      Record r;
      for (const auto& field : msg.stPack.vecFields)
        r.push_back(field.strValue);
      records.push_back(r);
    }
    Recorder::Sent().clear();
    return records;
  }

  // Log texts (without the prefix) and their levels, since the last take.
  std::vector<std::pair<std::string, int>> TakeLogs() {
    std::vector<std::pair<std::string, int>> v;
    const std::vector<std::string> texts = Recorder::LogTexts();
    // LogTexts has the texts but not the levels, so the two are joined by index. This has to
    // happen before Logs is cleared.
    for (size_t i = 0; i < texts.size(); ++i)
      v.emplace_back(texts[i], Recorder::Logs()[i].iLevel);
    Recorder::Logs().clear();
    return v;
  }

  std::unique_ptr<tavrink_test::TempDir> m_pDir;
  std::string m_dir;
  int m_nLiveBefore = 0;
};

typedef std::vector<std::pair<std::string, int>> Logs;

// ---- Construction and set-up ----------------------------------------------

TEST_F(RosterFeedTest, KindFollowsTheInvestorSubstringOfTheKey) {
  WriteFile(Path("f.tsv"), "a\tb\tc\td\n");
  const struct {
    const char* pKey;
    const WireRecord* pRecord;
  } cases[] = {
      {kInvestorFileKey, &kInvestorRecord},
      {kTraderFileKey, &kTraderRecord},
      {"other_investor_list", &kInvestorRecord},
      {"bondInvestorinfo", &kTraderRecord},
  };
  for (const auto& c : cases) {
    std::unique_ptr<CDealJyxx> feed = Feed(c.pKey, Path("f.tsv"));
    // Without this load the feed would have no lines, and SendStep would answer 1 and send
    // nothing.
    ASSERT_EQ(0, feed->LoadFromFile());
    Recorder::Sent().clear();
    ASSERT_EQ(0, feed->SendStep());
    ASSERT_EQ(1u, Recorder::Sent().size()) << c.pKey;
    const korvex::DecodedMessage msg = Decode(Recorder::Sent()[0]);
    EXPECT_EQ(c.pRecord->iFunctionNo, msg.iFunctionNo) << c.pKey;
    // The names are compared as whole lists in pack order, so a field that is missing, added or
    // moved fails the test as well as a wrong name.
    std::vector<std::string> names, expected;
    for (const auto& field : msg.stPack.vecFields)
      names.push_back(field.strName);
    for (int i = 0; i < c.pRecord->nFields; ++i)
      expected.push_back(c.pRecord->fields[i].pName);
    EXPECT_EQ(expected, names) << c.pKey;
  }
}

// The path has 1 + 1499 = 1500 bytes, and the log must show the first 1023, as many as fit in 1024
// bytes with the closing zero. No file is there, so Init is expected to answer -4.
TEST_F(RosterFeedTest, ConfiguredPathIsCutTo1023Bytes) {
  const std::string path = "/" + std::string(1499, 'p');
  std::unique_ptr<CDealJyxx> feed = Feed(kTraderFileKey, path, -4);
  EXPECT_EQ((Logs{{"[DealJyxx::Init]当前路径下" + path.substr(0, 1023) +
                       "文件不存在,请检查!",
                   4}}),
            TakeLogs());
}

// A missing path is no failure for Init, which answers 0 and logs at level 2; the refusal comes
// from LoadFromFile, with -3 on both tries. The final count of 4 is two feeds with a packer and a
// message each.
TEST_F(RosterFeedTest, WithoutPathInitSucceedsAndEveryLoadIsRefused) {
  // Key absent, and no configuration object at all.
  std::unique_ptr<CDealJyxx> feeds[] = {
      std::unique_ptr<CDealJyxx>(new CDealJyxx(&HostConfig(), kTraderFileKey)),
      std::unique_ptr<CDealJyxx>(new CDealJyxx(nullptr, kInvestorFileKey))};
  for (auto& feed : feeds) {
    EXPECT_EQ(0, feed->Init());
    EXPECT_EQ((Logs{{"[DealJyxx::Init] 文件不存在!", 2}}), TakeLogs());
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(-3, feed->LoadFromFile());
      EXPECT_EQ((Logs{{"[DealJyxx::LoadFromFile] 文件没有配置!", 2}}),
                TakeLogs());
    }
  }
  // Packer and bus message were created all the same.
  EXPECT_EQ(m_nLiveBefore + 4, KorvexLiveObjects());
}

// The packer is created before the message. Without a packer, Init stops at -1 holding nothing;
// without a message, it stops at -2 and still holds the packer, hence nLive of 1. The destructor
// has to cope with both states and bring the count back to where it began.
TEST_F(RosterFeedTest, InitFailuresKeepWhatWasCreatedAndReleaseIt) {
  WriteFile(Path("t.tsv"), "x\n");
  const struct {
    int iFault;
    int iResult;
    const char* pLog;
    int nLive;  // objects held by the feed after Init
  } cases[] = {
      {KORVEX_FAULT_NO_PACKER, -1, "[DealJyxx::Init] 创建打包器失败!", 0},
      {KORVEX_FAULT_NO_MESSAGE, -2, "[DealJyxx::Init] 创建ESB包失败!", 1},
  };
  for (const auto& c : cases) {
    KorvexSetFault(c.iFault);
    {
      std::unique_ptr<CDealJyxx> feed =
          Feed(kTraderFileKey, Path("t.tsv"), c.iResult);
      EXPECT_EQ((Logs{{c.pLog, 8}}), TakeLogs());
      EXPECT_EQ(m_nLiveBefore + c.nLive, KorvexLiveObjects());
      // Lifted while the feed is still alive, so its destructor runs without the fault and the
      // count after the block reflects the release alone.
      KorvexSetFault(KORVEX_FAULT_NONE);
    }
    EXPECT_EQ(m_nLiveBefore, KorvexLiveObjects()) << c.pLog;
  }
}

// The first Init creates a packer and a message. If the second one replaced them, the count would
// pass 2, or objects would be left over after the reset.
TEST_F(RosterFeedTest, SecondInitCreatesNothingNew) {
  WriteFile(Path("t.tsv"), "x\n");
  std::unique_ptr<CDealJyxx> feed = Feed(kTraderFileKey, Path("t.tsv"));
  EXPECT_EQ(0, feed->Init());
  EXPECT_EQ(m_nLiveBefore + 2, KorvexLiveObjects());
  feed.reset();
  EXPECT_EQ(m_nLiveBefore, KorvexLiveObjects());
}

// The template is resolved during set-up, under the date 2020-11-05 from ModuleTest::SetUp, and
// the path then stays t_20201105.tsv. Loading on the next day must still give T1, although the
// file of that day exists. The expected record also shows the trader order: the file's third field
// is packed first.
TEST_F(RosterFeedTest, DatedPathKeepsTheStartUpDate) {
  WriteFile(Path("t_20201105.tsv"), "T1\tfirst day\tA1\n");
  WriteFile(Path("t_20201106.tsv"), "T2\tsecond day\tA2\n");
  std::unique_ptr<CDealJyxx> feed =
      Feed(kTraderFileKey, Path("t_YYYYMMDD.tsv"));
  PlatformSetTestDate(2020, 11, 6);
  ASSERT_EQ(0, feed->LoadFromFile());
  EXPECT_EQ((std::vector<Record>{{"A1", "T1", "first day"}}),
            SendPass(*feed, kTraderFn));
}

// Init answers -4 for the missing file, yet the feed stays usable. LoadFromFile opens the path
// anew at each call, so it succeeds once the file is there, without a second Init.
TEST_F(RosterFeedTest, FileMissingAtStartUpIsLoadedOnceItAppears) {
  std::unique_ptr<CDealJyxx> feed = Feed(kTraderFileKey, Path("t.tsv"), -4);
  EXPECT_EQ((Logs{{"[DealJyxx::Init]当前路径下" + Path("t.tsv") +
                       "文件不存在,请检查!",
                   4}}),
            TakeLogs());
  // The second try must give the same code and the same single line as the first: a failed open
  // does not change how the next one behaves.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(-2, feed->LoadFromFile());
    EXPECT_EQ(
        (Logs{{"打开文件: " + Path("t.tsv") + ", 错误!该文件不存在!", 8}}),
        TakeLogs());
  }
  WriteFile(Path("t.tsv"), "T1\tn\tA1\n");
  ASSERT_EQ(0, feed->LoadFromFile());
  EXPECT_EQ((std::vector<Record>{{"A1", "T1", "n"}}),
            SendPass(*feed, kTraderFn));
}

// ---- Loading ----------------------------------------------------------------

TEST_F(RosterFeedTest, LfAndCrLfFilesGiveTheSameRecords) {
  // Title line, spaces around values, a line of spaces, empty lines,
  // missing and extra fields, an empty and a one-byte first field.
  const std::vector<Record> expected = {
      {"投资者编号", "投", "投资者名称", "机构编"},
      {"I0001", "01", "华夏银行", "A00001"},
      {"I0002", "02", "Name With Spaces", "A00002"},
      {"", "", "", ""},
      {"I0003", "", "", "A00003"},
      {"I0004", "03", "Extra Co", "A00004"},
      {"", "04", "No Id", "A00005"},
      {"X", "05", "One Byte Id", "A00006"},
  };
  // The title line is not skipped: it goes out as the first record, cut to the field sizes like
  // the others. The line of spaces becomes a record of four empty values, while empty lines give
  // no record.
  for (const char* pName : {"investors_lf.tsv", "investors_crlf.tsv"}) {
    std::unique_ptr<CDealJyxx> feed = Feed(kInvestorFileKey, Fixture(pName));
    ASSERT_EQ(0, feed->LoadFromFile());
    EXPECT_EQ(expected, SendPass(*feed, kInvestorFn)) << pName;
  }
}

// The length of 1500 bytes is itself checked in FixturesHoldWhatTheTestsSay. The record named
// "after" shows that reading goes on properly at the line that follows the long one.
TEST_F(RosterFeedTest, LineOf1500BytesIsOneRecord) {
  // Its 1024th byte begins "second": cut into pieces of 1023 bytes, the
  // line would make a second record of that name.
  std::unique_ptr<CDealJyxx> feed =
      Feed(kInvestorFileKey, Fixture("investors_long_line.tsv"));
  ASSERT_EQ(0, feed->LoadFromFile());
  EXPECT_EQ((std::vector<Record>{{"first", "z", std::string(255, 'y'), "x"},
                                 {"after", "9", "r", "q"}}),
            SendPass(*feed, kInvestorFn));
}

// The position is an index that survives a load. After two steps it is 2, so the new lines N1 and
// N2 are passed over, N3 is sent, and the pass after that starts at N1.
TEST_F(RosterFeedTest, ReloadReplacesAllLinesAndKeepsThePosition) {
  std::unique_ptr<CDealJyxx> feed = Traders("T1\n\nT2\nT3\nT4\n");
  ASSERT_EQ(0, feed->LoadFromFile());
  ASSERT_EQ(0, feed->SendStep());
  ASSERT_EQ(0, feed->SendStep());
  // Fewer lines: the pass goes on at index 2 of the new lines.
  WriteFile(Path("t.tsv"), "N1\nN2\nN3\n");
  ASSERT_EQ(0, feed->LoadFromFile());
  Recorder::Sent().clear();
  EXPECT_EQ((std::vector<Record>{{"", "N3", ""}}), SendPass(*feed, kTraderFn));
  EXPECT_EQ(
      (std::vector<Record>{{"", "N1", ""}, {"", "N2", ""}, {"", "N3", ""}}),
      SendPass(*feed, kTraderFn));
  // A position beyond the new lines ends the pass at once.
  ASSERT_EQ(0, feed->SendStep());
  ASSERT_EQ(0, feed->SendStep());
  WriteFile(Path("t.tsv"), "M1\n");
  ASSERT_EQ(0, feed->LoadFromFile());
  // The index is 2 again, but there is one line now. The step answers 1 without sending and sets
  // the index back to 0, which is why the next pass begins with M1.
  EXPECT_EQ(1, feed->SendStep());
  EXPECT_EQ((std::vector<Record>{{"", "M1", ""}}), SendPass(*feed, kTraderFn));
}

// A load that cannot open its file answers -2 and leaves the old lines in place. The first
// SendPass ran to its end, so the position is back at the start and the second pass must give both
// records again.
TEST_F(RosterFeedTest, FailedReloadKeepsThePreviousLines) {
  std::unique_ptr<CDealJyxx> feed = Traders("T1\tone\tA1\nT2\ttwo\tA2\n");
  ASSERT_EQ(0, feed->LoadFromFile());
  const std::vector<Record> before = SendPass(*feed, kTraderFn);
  ASSERT_EQ(2u, before.size());
  TakeLogs();

  // Gone on the next day: not opened.
  std::filesystem::remove(Path("t.tsv"));
  EXPECT_EQ(-2, feed->LoadFromFile());
  EXPECT_EQ(before, SendPass(*feed, kTraderFn));
}

// Here the file opens and the reading fails, which answers -4 and not the -2 of a missing file.
// New lines may replace the old ones only after the file has been read to its end; otherwise a
// broken read would shorten the roster.
TEST_F(RosterFeedTest, ReadErrorKeepsThePreviousLinesUntilAGoodLoad) {
  std::unique_ptr<CDealJyxx> feed = Traders("T1\tone\tA1\nT2\ttwo\tA2\n");
  ASSERT_EQ(0, feed->LoadFromFile());
  const std::vector<Record> before = SendPass(*feed, kTraderFn);
  ASSERT_EQ(2u, before.size());
  TakeLogs();

  // Opened but not readable to its end: a directory of the same name
  // opens on some systems and then fails to read.
  std::filesystem::remove(Path("t.tsv"));
  std::filesystem::create_directory(Path("t.tsv"));
  FILE* f = PlatformOpenBinary(Path("t.tsv").c_str());
  // Where a directory cannot be opened, the feed would answer -2 and the read error could not be
  // reached, so the test is skipped there.
  if (f == nullptr) GTEST_SKIP() << "directories do not open here";
  fclose(f);
  EXPECT_EQ(-4, feed->LoadFromFile());
  EXPECT_EQ((Logs{{"[DealJyxx::LoadFromFile] 读取文件" + Path("t.tsv") +
                       "出错,保留原有数据!",
                   8}}),
            TakeLogs());
  EXPECT_EQ(before, SendPass(*feed, kTraderFn));
  // The next try starts clean and loads the whole file.
  std::filesystem::remove(Path("t.tsv"));
  WriteFile(Path("t.tsv"), "T3\tthree\tA3\n");
  ASSERT_EQ(0, feed->LoadFromFile());
  EXPECT_EQ((std::vector<Record>{{"A3", "T3", "three"}}),
            SendPass(*feed, kTraderFn));
}

// ---- Field cutting and trimming -------------------------------------------

TEST_F(RosterFeedTest, GetPartFindsEveryField) {
  // GetPart needs neither a configuration nor Init, so a bare object is enough.
  CDealJyxx feed(nullptr, kTraderFileKey);
  // 600 bytes exceed the 511 that a field may return. Field 1 is cut, yet field 2 after it is
  // still found: the limit is on the returned value and not on the search.
  const std::string k600(600, 'f');
  // Fields count from 1; zero, negative numbers and numbers past the last field give an empty
  // string without a log line. Adjacent tabs enclose an empty field, so "AB\t\tEF" has EF as its
  // third. In the last case 510 + 2 bytes would exceed 511, so the whole double-byte character is
  // dropped.
  const struct {
    std::string strLine;
    int n;
    std::string strField;
  } cases[] = {
      {"AB\tCD", 1, "AB"},
      {"AB\tCD", 2, "CD"},
      {"AB\tCD", 3, ""},
      {"AB\tCD", 4, ""},
      {"AB\tCD", 0, ""},
      {"AB\tCD", -1, ""},
      {"\tCD\tEF", 1, ""},
      {"\tCD\tEF", 2, "CD"},
      {"\tCD\tEF", 3, "EF"},
      {"A\tCD", 1, "A"},
      {"A\tCD", 2, "CD"},
      {"A", 1, "A"},
      {"A", 2, ""},
      {"AB\t\tEF", 2, ""},
      {"AB\t\tEF", 3, "EF"},
      {"\t\t", 3, ""},
      {"\t\t", 4, ""},
      {"", 1, ""},
      {" a b \t", 1, " a b "},
      {k600 + "\tx", 1, std::string(511, 'f')},
      {k600 + "\tx", 2, "x"},
      // The cut at 511 leaves no half of a double-byte character.
      {std::string(510, 'g') + "\xB0\xA1\tx", 1, std::string(510, 'g')},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.strField, feed.GetPart(c.strLine, "\t", c.n))
        << "field " << c.n << " of \"" << c.strLine.substr(0, 20) << "\"";
  EXPECT_TRUE(Recorder::Logs().empty());
}

// A null separator is a caller's error and is logged at level 8, unlike a field that is not there,
// which gives the same empty string silently.
TEST_F(RosterFeedTest, GetPartWithoutSeparatorIsRefused) {
  CDealJyxx feed(nullptr, kTraderFileKey);
  EXPECT_EQ("", feed.GetPart("AB\tCD", nullptr, 1));
  EXPECT_EQ((Logs{{"[DealJyxx::GetPart] 入参为空!", 8}}), TakeLogs());
}

// nField counts the closing zero: 11 leaves room for 10 bytes, 1 for none. Spaces are trimmed but
// tabs are not, so " \tA " keeps its tab. Trimming comes before the cut: "  ABCDEFGHIJ  " has 14
// bytes, yet all ten letters survive.
TEST_F(RosterFeedTest, TrimRemovesSpacesAndCutsToTheField) {
  CDealJyxx feed(nullptr, kTraderFileKey);
  // A field of 7 has room for 6 bytes. "A" and two double-byte characters take 5, and a third
  // would need 7, so the value ends at 5. In the run of \xB0 after "a", pairs are counted from the
  // first byte: 1 + 4 * 2 = 9, and the tenth byte stays unused since it would be half a character.
  const struct {
    std::string strSource;
    size_t nField;
    std::string strValue;
  } cases[] = {
      {"  A B  ", 11, "A B"},
      {"\tA\t", 11, "\tA\t"},
      {" \tA ", 11, "\tA"},
      {"     ", 11, ""},
      {"", 11, ""},
      {"ABCDEFGHIJKL", 11, "ABCDEFGHIJ"},
      {"  ABCDEFGHIJ  ", 11, "ABCDEFGHIJ"},
      {"ABC", 1, ""},
      // Double-byte characters: never half of one at the cut.
      {"123456789\xB0\xA1", 11, "123456789"},
      {"\xB0\xA1\xB0\xA1\xB0\xA1", 7, "\xB0\xA1\xB0\xA1\xB0\xA1"},
      {"\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1", 7, "\xB0\xA1\xB0\xA1\xB0\xA1"},
      {"A\xB0\xA1\xB0\xA1\xB0\xA1", 7, "A\xB0\xA1\xB0\xA1"},
      // Trail bytes in the lead range: the walk starts at the first byte.
      {"a" + std::string(12, '\xB0'), 11, "a" + std::string(8, '\xB0')},
      {std::string(12, '\xB0'), 11, std::string(10, '\xB0')},
  };
  for (const auto& c : cases) {
    // The field sits in a larger buffer whose tail must stay untouched.
    char buffer[32];
    memset(buffer, 0, c.nField);
    // With nField at 11, the last 21 of the 32 bytes are #. A closing zero written one place too
    // far would overwrite the first of them and fail the second check.
    memset(buffer + c.nField, '#', sizeof(buffer) - c.nField);
    feed.Trim(c.strSource.c_str(), buffer, c.nField);
    EXPECT_EQ(c.strValue, std::string(buffer)) << "\"" << c.strSource << "\"";
    EXPECT_EQ(std::string(sizeof(buffer) - c.nField, '#'),
              std::string(buffer + c.nField, sizeof(buffer) - c.nField))
        << "\"" << c.strSource << "\" overran its field";
  }
  EXPECT_TRUE(Recorder::Logs().empty());
}

// A null on either side is refused with the same line, and the valid destination of the first call
// is left as it was.
TEST_F(RosterFeedTest, TrimWithoutSourceOrDestinationIsRefused) {
  CDealJyxx feed(nullptr, kTraderFileKey);
  char field[4] = {0};
  feed.Trim(nullptr, field, sizeof(field));
  feed.Trim("x", nullptr, 4);
  EXPECT_EQ((Logs{{"[DealJyxx::Trim] 入参为空!", 8},
                  {"[DealJyxx::Trim] 入参为空!", 8}}),
            TakeLogs());
  EXPECT_EQ(0, field[0]);
}

// ---- Sending ----------------------------------------------------------------

TEST_F(RosterFeedTest, OneLinePerStepThenThroughThenFromTheStart) {
  std::unique_ptr<CDealJyxx> feed =
      Feed(kTraderFileKey, Fixture("traders.tsv"));
  ASSERT_EQ(0, feed->LoadFromFile());
  // Each of these steps sends one line, so the count of messages runs 1, 2, 3.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(0, feed->SendStep());
    EXPECT_EQ(static_cast<size_t>(i + 1), Recorder::Sent().size());
  }
  // The end is reported in a step of its own that sends nothing and puts the position back, so the
  // step after it sends T001 again.
  EXPECT_EQ(1, feed->SendStep());
  EXPECT_EQ(0, feed->SendStep());
  const std::vector<Record> expected = {{"A00001", "T001", "张三"},
                                        {"A00002", "T002", "Li Si"},
                                        {"A00003", "T003", "Wang Wu"},
                                        {"A00001", "T001", "张三"}};
  EXPECT_EQ(expected, TakeRecords(kTraderFn));
  EXPECT_TRUE(Recorder::Logs().empty());
}

TEST_F(RosterFeedTest, MessagesCarryTheDeclaredPackUnderTag8) {
  std::unique_ptr<CDealJyxx> feed = Investors("I1\tG1\tName\tT1\n");
  ASSERT_EQ(0, feed->LoadFromFile());
  ASSERT_EQ(0, feed->SendStep());
  ASSERT_EQ(1u, Recorder::Sent().size());
  const tavrink_test::SentMessage& sent = Recorder::Sent()[0];
  EXPECT_EQ(static_cast<int>(sent.strBytes.size()), sent.iLength);
  EXPECT_EQ(0, sent.iArg3);
  EXPECT_EQ(0, sent.iArg4);
  EXPECT_EQ(1, sent.iArg5);
  const korvex::DecodedMessage msg = Decode(sent);
  EXPECT_EQ(0, msg.iKind);
  EXPECT_EQ(kInvestorFn, msg.iFunctionNo);
  ASSERT_TRUE(msg.bHasPack);
  ASSERT_EQ(1u, msg.vecTags.size());
  EXPECT_EQ(8, msg.vecTags[0].first);
  ASSERT_EQ(4u, msg.stPack.vecFields.size());
  // The declared width is 255 for all four fields, although some values are cut much shorter, as
  // OverlongValuesAreCutToTheirFields shows. The width in the pack therefore says nothing about
  // the longest value a field can carry.
  for (const auto& field : msg.stPack.vecFields) {
    EXPECT_EQ('S', field.cType) << field.strName;
    EXPECT_EQ(255, field.iWidth) << field.strName;
    EXPECT_EQ(4, field.iScale) << field.strName;
  }
}

// Each line is shorter than the one before it. If bytes of an earlier record stayed behind, I2
// would show the tail of the longer name, and I3, which lacks its third and fourth fields, would
// show Short and T2. In an investor pack the file's fourth field comes second and its second comes
// last.
TEST_F(RosterFeedTest, EachRecordCarriesOnlyItsOwnValues) {
  std::unique_ptr<CDealJyxx> feed = Investors(
      "I1\tG1\tA much longer name\tT1\n"
      "I2\tG2\tShort\tT2\n"
      "I3\tG3\n");
  ASSERT_EQ(0, feed->LoadFromFile());
  EXPECT_EQ((std::vector<Record>{{"I1", "T1", "A much longer name", "G1"},
                                 {"I2", "T2", "Short", "G2"},
                                 {"I3", "", "", "G3"}}),
            SendPass(*feed, kInvestorFn));
}

// The value of "a" and eight \xB0 is 9 bytes long, the same result as in the Trim test for a field
// of 11: a tenth byte would be half a character. Cutting is silent, so the log must stay empty.
TEST_F(RosterFeedTest, OverlongValuesAreCutToTheirFields) {
  const std::string kN254(254, 'n'), kT119(119, 't');
  std::string kName127, kName60;
  // Built in a loop, since the repeating constructor of std::string takes a single char and this
  // character has more than one byte.
  for (int i = 0; i < 127; ++i) kName127 += "名";
  for (int i = 0; i < 60; ++i) kName60 += "名";
  std::unique_ptr<CDealJyxx> investors =
      Feed(kInvestorFileKey, Fixture("investors_overlong.tsv"));
  ASSERT_EQ(0, investors->LoadFromFile());
  EXPECT_EQ((std::vector<Record>{
                {"123456789", "A", kN254, "12345"},
                {"a" + std::string(8, '\xB0'), "类", kName127, "机构编"}}),
            SendPass(*investors, kInvestorFn));
  std::unique_ptr<CDealJyxx> traders =
      Feed(kTraderFileKey, Fixture("traders_overlong.tsv"));
  ASSERT_EQ(0, traders->LoadFromFile());
  EXPECT_EQ((std::vector<Record>{{"12345", "1234567", kT119},
                                 {"机构编", "交易员编", kName60}}),
            SendPass(*traders, kTraderFn));
  EXPECT_TRUE(Recorder::Logs().empty());
}

// Line ends alone make no lines, so the feed answers 1 at once and logs a warning each time.
// Answering 1 and not 0 lets a caller move on without waiting for a feed that has nothing to send.
TEST_F(RosterFeedTest, EmptyFileIsThroughAtEveryStep) {
  std::unique_ptr<CDealJyxx> feed = Traders("\r\n\n\r\n");
  ASSERT_EQ(0, feed->LoadFromFile());
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(1, feed->SendStep());
    EXPECT_EQ((Logs{{"债券市场交易文件解析失败,文件为空!", 4}}), TakeLogs());
  }
  // Also before any load.
  CDealJyxx unloaded(nullptr, kTraderFileKey);
  EXPECT_EQ(1, unloaded.SendStep());
  EXPECT_EQ((Logs{{"债券市场交易文件解析失败,文件为空!", 4}}), TakeLogs());
  EXPECT_TRUE(Recorder::Sent().empty());
}

// The position moves on whether or not the message went out, and the step still answers 0. The
// failure therefore shows in the log and not in the result: T1 is lost for this pass and T2
// follows as usual.
TEST_F(RosterFeedTest, FailedSendTakesTheLineAndGoesOn) {
  const struct {
    int iFault;
    const char* pLog;
  } cases[] = {
      {KORVEX_FAULT_PACK_SIZE_ZERO, "[DealJyxx::SendInfo] pack数据为空!"},
      {KORVEX_FAULT_PACK_NO_BUFFER, "[DealJyxx::SendInfo] pack数据为空!"},
      {KORVEX_FAULT_NO_FIELD, "[DealJyxx::SendInfo] ESBMsg数据为空!"},
      {KORVEX_FAULT_MESSAGE_LEN_ZERO, "[DealJyxx::SendInfo] ESBMsg数据为空!"},
      {KORVEX_FAULT_MESSAGE_NO_BUFFER, "[DealJyxx::SendInfo] ESBMsg数据为空!"},
  };
  for (const auto& c : cases) {
    std::unique_ptr<CDealJyxx> feed = Traders("T1\tone\tA1\nT2\ttwo\tA2\n");
    ASSERT_EQ(0, feed->LoadFromFile());
    KorvexSetFault(c.iFault);
    EXPECT_EQ(0, feed->SendStep()) << c.pLog;
    // Lifted before the pass goes on; otherwise T2 would fail in the same way as T1.
    KorvexSetFault(KORVEX_FAULT_NONE);
    EXPECT_EQ((Logs{{c.pLog, 8}}), TakeLogs());
    EXPECT_TRUE(Recorder::Sent().empty()) << c.pLog;
    // The failed line is not tried again in this pass.
    EXPECT_EQ((std::vector<Record>{{"A2", "T2", "two"}}),
              SendPass(*feed, kTraderFn))
        << c.pLog;
  }
}

// Init gave up at -1, but the feed still loads and steps. Its three lines cost one log line and
// one 0 each, then the fourth step answers 1, so a feed that cannot send still comes to the end of
// its pass.
TEST_F(RosterFeedTest, FeedWithoutPackerTakesItsLinesAndIsThrough) {
  KorvexSetFault(KORVEX_FAULT_NO_PACKER);
  std::unique_ptr<CDealJyxx> feed =
      Feed(kTraderFileKey, Fixture("traders.tsv"), -1);
  // Lifted straight after Init: the later steps must fail for lack of the packer, which is not
  // created afterwards, and not because of a fault still in force.
  KorvexSetFault(KORVEX_FAULT_NONE);
  ASSERT_EQ(0, feed->LoadFromFile());
  TakeLogs();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(0, feed->SendStep());
  EXPECT_EQ(1, feed->SendStep());
  EXPECT_EQ(Logs(3, {"[DealJyxx::SendInfo] 入参为空!", 8}), TakeLogs());
  EXPECT_TRUE(Recorder::Sent().empty());
}

TEST_F(RosterFeedTest, SendWithoutSendCallbackTakesTheLine) {
  std::unique_ptr<CDealJyxx> feed = Traders("T1\nT2\n");
  ASSERT_EQ(0, feed->LoadFromFile());
  // Just the send callback is taken away. The log callback stays registered, so the refusal can be
  // read back from the recorder.
  CallbackRegister(CALLBACK_TYPE_SEND, nullptr);
  EXPECT_EQ(0, feed->SendStep());
  EXPECT_EQ((Logs{{"[DealJyxx::SendInfo] 发送回调为空!", 8}}), TakeLogs());
  // Registers the callbacks again for the rest of the pass. T1 was used up by the refused step, so
  // T2 is the one record left.
  Recorder::Install(&CallbackRegister);
  EXPECT_EQ((std::vector<Record>{{"", "T2", ""}}), SendPass(*feed, kTraderFn));
}

// Checks the fixture files themselves. If a tool rewrote their line ends, the loading tests could
// go on passing without covering CR LF. The last check finds the first CR of the long-line file at
// offset 1500, right after that many bytes of text.
TEST_F(RosterFeedTest, FixturesHoldWhatTheTestsSay) {
  // The two line-end variants differ in their line ends only.
  std::string lf = tavrink_test::ReadFile(Fixture("investors_lf.tsv"));
  std::string crlf = tavrink_test::ReadFile(Fixture("investors_crlf.tsv"));
  ASSERT_FALSE(lf.empty());
  EXPECT_EQ(std::string::npos, lf.find('\r'));
  std::string stripped;
  for (char ch : crlf)
    if (ch != '\r') stripped += ch;
  EXPECT_EQ(lf, stripped);
  // Together with the equality above, this proves that the second file really contains CRs; two
  // identical LF files would pass the first check alone.
  EXPECT_NE(lf, crlf);
  EXPECT_EQ(
      1500u,
      tavrink_test::ReadFile(Fixture("investors_long_line.tsv")).find('\r'));
}

}  // namespace
