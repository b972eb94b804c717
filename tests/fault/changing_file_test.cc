// Roster files that change on the day they are loaded, driven through the
// exports: a file still being written when it is read, a file loaded half
// written and completed by an append, a file touched, delivered again or
// replaced after the day's load, a file whose time is far from this
// machine's clock, and lines far longer than a read buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "host_link/wire.h"
#include "platform/test_hooks.h"
#include "roster_feed/deal_jyxx.h"
#include "tests/fault/fault_fixture.h"
#include "tests/support/sent_messages.h"

namespace tavrink_fault {
namespace {

namespace fs = std::filesystem;
using tavrink_test::Recorder;

// An investor record's values in pack order: identifier, type, name,
// agency number.
typedef std::vector<std::string> Values;

void AppendFile(const std::string& strPath, const std::string& strBytes) {
  FILE* f = fopen(strPath.c_str(), "ab");
  ASSERT_NE(nullptr, f) << strPath;
  EXPECT_EQ(strBytes.size(), fwrite(strBytes.data(), 1, strBytes.size(), f));
  fclose(f);
}

// Rewrites the file and moves its time on by nSeconds past the earlier
// version's, so that the new version shows where file times are coarse
// (whole seconds on some file systems).
void RewriteFile(const std::string& strPath, const std::string& strBytes,
                 int nSeconds) {
  const fs::file_time_type tBefore = fs::last_write_time(strPath);
  tavrink_test::WriteFile(strPath, strBytes);
  fs::last_write_time(strPath, tBefore + std::chrono::seconds(nSeconds));
}

// The roster feed's read hook: counts the reads and appends the armed bytes
// to the file right after the next read, as a writer still at work would.
struct ReadHook {
  static int& Reads() {
    static int n = 0;
    return n;
  }
  static std::string& Armed() {
    static std::string s;
    return s;
  }
  static void OnRead(const char* pPath) {
    ++Reads();
    if (Armed().empty()) return;
    AppendFile(pPath, Armed());
    Armed().clear();
  }
};

class ChangingFileTest : public FaultTest {
 protected:
  void SetUp() override {
    FaultTest::SetUp();
    ReadHook::Reads() = 0;
    ReadHook::Armed().clear();
    PlatformSetReadHook(&ReadHook::OnRead);
  }
  void TearDown() override {
    PlatformSetReadHook(nullptr);
    FaultTest::TearDown();
  }

  // Timer calls up to the one that ends the pass: the investor records
  // they sent.
  static std::vector<Values> Pass() {
    Recorder::Sent().clear();
    int nCalls = 0;
    while (TimeCall(0) != 1 && ++nCalls < 10000) {
    }
    EXPECT_LT(nCalls, 10000) << "the pass never ended";
    std::vector<Values> records;
    for (const tavrink_test::SentMessage& sent : Recorder::Sent()) {
      const korvex::DecodedMessage msg = tavrink_test::DecodeSent(sent);
      EXPECT_EQ(kInvestorFn, msg.iFunctionNo);
      Values values;
      for (const korvex::PackField& f : msg.stPack.vecFields)
        values.push_back(f.strValue);
      records.push_back(values);
    }
    Recorder::Sent().clear();
    return records;
  }
  static std::vector<std::string> PassIds() {
    std::vector<std::string> ids;
    for (const Values& v : Pass()) ids.push_back(v.empty() ? "?" : v[0]);
    return ids;
  }

  Line ChangedWhileRead() const {
    return {8, "[DealJyxx::LoadFromFile] 读取文件" + Path("i.tsv") +
                   "时文件被修改,保留原有数据!"};
  }
  Line Appended() const {
    return {4, "[DealJyxx::CheckFileVersion] 文件" + Path("i.tsv") +
                   "加载后被追加,已重新加载!"};
  }
  Line Changed() const {
    return {4, "[DealJyxx::CheckFileVersion] 文件" + Path("i.tsv") +
                   "加载后被修改,次日或重新初始化后生效!"};
  }
};

const std::vector<Line> kNone;

// Half of an investor file, ending inside the name of its second line, in
// the middle of a double-byte character; the rest is appended later.
TEST_F(ChangingFileTest, HalfWrittenFileIsLoadedAgainOnceTheRestIsAppended) {
  const std::string strWhole =
      "I1\tA1\t华夏银行\t01\n"
      "I2\tA2\t招商证券\t02\n"
      "I3\tA3\t平安基金\t03\n";
  const size_t nHalf = strWhole.find("招") + 1;
  Configure(kInvestorFileKey, "i.tsv", strWhole.substr(0, nHalf));
  ASSERT_EQ(0, InitHQScan(0, 0, 0, &Config()));
  TakeLines();

  // Its last line has no line end yet: that line waits.
  EXPECT_EQ((std::vector<Values>{{"I1", "01", "华夏银行", "A1"}}), Pass());
  EXPECT_EQ(kNone, TakeLines());
  EXPECT_EQ(1, ReadHook::Reads());

  AppendFile(Path("i.tsv"), strWhole.substr(nHalf));
  const std::vector<Values> whole = {{"I1", "01", "华夏银行", "A1"},
                                     {"I2", "02", "招商证券", "A2"},
                                     {"I3", "03", "平安基金", "A3"}};
  EXPECT_EQ(whole, Pass());
  EXPECT_EQ(std::vector<Line>{Appended()}, TakeLines());
  // The version is read once; later passes only look at its stamp.
  EXPECT_EQ(2, ReadHook::Reads());
  for (int iPass = 0; iPass < 3; ++iPass) EXPECT_EQ(whole, Pass());
  EXPECT_EQ(kNone, TakeLines());
  EXPECT_EQ(2, ReadHook::Reads());
}

// Writers that append to the file in blocks (a byte, a line, 4 KiB at a
// time) with a pass between two blocks, the first block there at the day's
// load: every record sent is one of the finished file, never a line cut
// short. Once the writer is done, the next pass sends the whole file; a
// last line without a line end goes too, once the file has kept still for
// kRosterQuietMillis.
TEST_F(ChangingFileTest, WriterAppendingInBlocksSendsOnlyRecordsOfTheFile) {
  // Lines of different lengths, so that blocks end anywhere in them.
  auto finished = [](int nLines, bool bLastLineEnd) {
    std::string s;
    for (int i = 1; i <= nLines; ++i) {
      s += "I" + std::to_string(i * 37) + "\tA" + std::to_string(i) + "\t" +
           std::string(static_cast<size_t>(i % 23), 'n') + "\t" +
           std::to_string(i % 90 + 10) + "\n";
    }
    if (!bLastLineEnd) s.pop_back();
    return s;
  };
  // Its records in pack order: identifier, type, name, agency number.
  auto records = [](const std::string& strFile) {
    std::vector<Values> v;
    size_t nStart = 0;
    while (nStart < strFile.size()) {
      size_t nEnd = strFile.find('\n', nStart);
      if (nEnd == std::string::npos) nEnd = strFile.size();
      const std::string strLine = strFile.substr(nStart, nEnd - nStart);
      Values fields;
      size_t q = 0;
      for (;;) {
        const size_t t = strLine.find('\t', q);
        fields.push_back(strLine.substr(q, t - q));
        if (t == std::string::npos) break;
        q = t + 1;
      }
      v.push_back({fields[0], fields[3], fields[2], fields[1]});
      nStart = nEnd + 1;
    }
    return v;
  };
  // Where the blocks after the first begin.
  auto lineStarts = [](const std::string& strFile) {
    std::vector<size_t> v;
    for (size_t i = strFile.find('\n'); i != std::string::npos;
         i = strFile.find('\n', i + 1))
      v.push_back(i + 1);
    return v;
  };
  const struct {
    const char* pName;
    int nLines;
    size_t nBlock;  // 0: a line
  } cases[] = {
      {"a byte at a time", 6, 1},
      {"7 bytes at a time", 9, 7},
      {"a line at a time", 12, 0},
      {"4 KiB at a time", 700, 4096},
  };
  for (const auto& c : cases) {
    for (const bool bLastLineEnd : {true, false}) {
      SCOPED_TRACE(std::string(c.pName) +
                   (bLastLineEnd ? "" : ", no line end at the end"));
      const std::string strFile = finished(c.nLines, bLastLineEnd);
      const std::vector<Values> whole = records(strFile);
      std::vector<size_t> cuts;
      if (c.nBlock == 0) {
        cuts = lineStarts(strFile);
      } else {
        for (size_t n = c.nBlock; n < strFile.size(); n += c.nBlock)
          cuts.push_back(n);
      }
      if (cuts.empty() || cuts.back() != strFile.size())
        cuts.push_back(strFile.size());

      g_iSendStage = STAGE_MODULE_LOADED;
      Configure(kInvestorFileKey, "i.tsv", strFile.substr(0, cuts[0]));
      ASSERT_EQ(0, InitHQScan(0, 0, 0, &Config()));
      size_t nSent = 0;
      for (size_t k = 0; k < cuts.size(); ++k) {
        if (k > 0)
          AppendFile(Path("i.tsv"),
                     strFile.substr(cuts[k - 1], cuts[k] - cuts[k - 1]));
        for (const Values& v : Pass()) {
          ++nSent;
          EXPECT_NE(whole.end(), std::find(whole.begin(), whole.end(), v))
              << "after block " << k << ": " << v[0] << " is no record of "
              << "the file";
        }
      }
      EXPECT_GT(nSent, 0u);
      std::vector<Values> all = whole;
      if (!bLastLineEnd) {
        all.pop_back();
        EXPECT_EQ(all, Pass()) << "the writer may not be done";
        PlatformAddTestMillis(kRosterQuietMillis);
      }
      EXPECT_EQ(whole, Pass());
      EXPECT_EQ(whole, Pass());
      ReleaseHQScan();
      TakeLines();
    }
  }
}

// A file's time is set by the machine that wrote it and decides nothing:
// with it 10 s behind this machine's clock, a writer in the middle of
// "I45" has neither "I4" nor a cut "I45" sent. The last line goes out in
// the call that reaches it once the module has seen the file keep its
// stamp for kRosterQuietMillis, not a pass later.
TEST_F(ChangingFileTest, FileTimeBehindTheClockDecidesNothing) {
  const auto tBehind = [&] {
    fs::last_write_time(Path("i.tsv"), fs::file_time_type::clock::now() -
                                           std::chrono::seconds(10));
  };
  Configure(kInvestorFileKey, "i.tsv", "I1\tA1\tn\t01\nI4");
  tBehind();
  ASSERT_EQ(0, InitHQScan(0, 0, 0, &Config()));
  TakeLines();
  EXPECT_EQ(std::vector<std::string>{"I1"}, PassIds());
  for (const char* pPiece : {"5\tA45", "\tn\t45"}) {
    AppendFile(Path("i.tsv"), pPiece);
    tBehind();
    EXPECT_EQ(std::vector<std::string>{"I1"}, PassIds()) << pPiece;
    EXPECT_EQ(std::vector<Line>{Appended()}, TakeLines());
  }
  // The pass starts before the wait is over; its next call reaches the
  // held line after it.
  EXPECT_EQ(Sends(kInvestorFn, "I1"), Tick());
  PlatformAddTestMillis(kRosterQuietMillis);
  EXPECT_EQ(Sends(kInvestorFn, "I45"), Tick());
  EXPECT_EQ(Through(), Tick());
  EXPECT_EQ((std::vector<std::string>{"I1", "I45"}), PassIds());
  EXPECT_EQ(kNone, TakeLines());
}

// A held last line after changes that are no change of the list (a touch
// to an hour ago or to now, the same bytes written again, a delivery
// caught half-rewritten and then whole) is kept and sent once the file has
// been still for kRosterQuietMillis, each new version starting the wait
// again; other bytes, once still, are a change: one line, and the held
// line is not sent that day.
TEST_F(ChangingFileTest, HeldLineWaitsUntilTheFileIsStillThenIsDecided) {
  const std::string strLoaded = "I1\tA1\tn\t01\nI2\tA2\tn\t02";
  // A version of the file: its bytes (empty: as they are, only a new time)
  // and its time, in seconds from the loaded version's.
  struct Version {
    std::string strBytes;
    int nSeconds;
  };
  const struct {
    const char* pName;
    std::vector<Version> versions;
    std::vector<std::string> ids;  // of the pass once the file is still
    bool bChanged;                 // "加载后被修改" then, once
  } cases[] = {
      {"touched to an hour ago, to now, the same bytes again",
       {{"", -3600}, {"", 0}, {strLoaded, 5}},
       {"I1", "I2"},
       false},
      {"caught half-rewritten, then whole",
       {{strLoaded.substr(0, 8), 5}, {strLoaded, 6}},
       {"I1", "I2"},
       false},
      {"other bytes of the same size",
       {{"J1\tA1\tn\t01\nJ2\tA2\tn\t02", 5}},
       {"I1"},
       true},
      {"shorter", {{"I1\tA1\tn\t01\n", 5}}, {"I1"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pName);
    g_iSendStage = STAGE_MODULE_LOADED;
    Configure(kInvestorFileKey, "i.tsv", strLoaded);
    const fs::file_time_type tLoaded = fs::last_write_time(Path("i.tsv"));
    ASSERT_EQ(0, InitHQScan(0, 0, 0, &Config()));
    TakeLines();
    EXPECT_EQ(std::vector<std::string>{"I1"}, PassIds());
    for (const Version& v : c.versions) {
      if (!v.strBytes.empty())
        tavrink_test::WriteFile(Path("i.tsv"), v.strBytes);
      fs::last_write_time(Path("i.tsv"),
                          tLoaded + std::chrono::seconds(v.nSeconds));
      EXPECT_EQ(std::vector<std::string>{"I1"}, PassIds());
      // Together longer than the wait, each shorter: every new version
      // starts it again.
      PlatformAddTestMillis(kRosterQuietMillis * 3 / 4);
      EXPECT_EQ(std::vector<std::string>{"I1"}, PassIds());
    }
    EXPECT_EQ(kNone, TakeLines()) << "decided before the file was still";
    PlatformAddTestMillis(kRosterQuietMillis);
    EXPECT_EQ(c.ids, PassIds());
    EXPECT_EQ(c.bChanged ? std::vector<Line>{Changed()} : kNone, TakeLines());
    PlatformAddTestMillis(kRosterQuietMillis);
    EXPECT_EQ(c.ids, PassIds());
    EXPECT_EQ(kNone, TakeLines());
    ReleaseHQScan();
    TakeLines();
  }
}

TEST_F(ChangingFileTest, FileChangingWhileReadIsNotTaken) {
  Configure(kInvestorFileKey, "i.tsv", "I1\tA1\tn\t01\nI2\tA2\tn\t02\n");
  ASSERT_EQ(0, InitHQScan(0, 0, 0, &Config()));
  TakeLines();

  // The day's first load: nothing held yet, nothing sent; the next call
  // loads again and finds the file at rest.
  ReadHook::Armed() = "I3\tA3\tn\t03\n";
  EXPECT_EQ(Through(), Tick());
  EXPECT_EQ(std::vector<Line>{ChangedWhileRead()}, TakeLines());
  EXPECT_EQ((std::vector<std::string>{"I1", "I2", "I3"}), PassIds());
  EXPECT_EQ(kNone, TakeLines());

  // A load again at the start of a pass, after an append, meets the writer
  // once more: the lines held stay for that pass, the next pass loads.
  AppendFile(Path("i.tsv"), "I4\tA4\tn\t04\n");
  ReadHook::Armed() = "I5\tA5\tn\t05\n";
  EXPECT_EQ((std::vector<std::string>{"I1", "I2", "I3"}), PassIds());
  EXPECT_EQ(std::vector<Line>{ChangedWhileRead()}, TakeLines());
  EXPECT_EQ((std::vector<std::string>{"I1", "I2", "I3", "I4", "I5"}),
            PassIds());
  EXPECT_EQ(std::vector<Line>{Appended()}, TakeLines());
}

TEST_F(ChangingFileTest,
       OtherChangesKeepTheDaysListAndAreLoggedOncePerVersion) {
  const std::string strLoaded = "I1\tA1\tn\t01\nI2\tA2\tn\t02\n";
  const struct {
    const char* pName;
    std::string strBytes;
    std::vector<std::string> nextDay;  // identifiers of the next day's pass
    // Reads of each changed version: one at least as long as the bytes
    // loaded is read.
    int nReads;
    bool bChanged;  // logged as a change: not for the same bytes
  } cases[] = {
      {"shorter", "I1\tA1\tn\t01\n", {"I1"}, 0, true},
      {"same size, other bytes",
       "J1\tA1\tn\t01\nJ2\tA2\tn\t02\n",
       {"J1", "J2"},
       1,
       true},
      {"same bytes, new time", strLoaded, {"I1", "I2"}, 1, false},
      {"longer, first byte changed",
       "J1\tA1\tn\t01\nI2\tA2\tn\t02\nI3\tA3\tn\t03\n",
       {"J1", "I2", "I3"},
       1,
       true},
      {"longer, last loaded byte changed",
       strLoaded.substr(0, strLoaded.size() - 1) + "\r\nI3\tA3\tn\t03\n",
       {"I1", "I2", "I3"},
       1,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pName);
    PlatformSetTestDate(2020, 11, 5);
    g_iSendStage = STAGE_MODULE_LOADED;
    Configure(kInvestorFileKey, "i.tsv", strLoaded);
    ASSERT_EQ(0, InitHQScan(0, 0, 0, &Config()));
    EXPECT_EQ((std::vector<std::string>{"I1", "I2"}), PassIds());
    TakeLines();
    const int nReads = ReadHook::Reads();

    const std::vector<Line> changed =
        c.bChanged ? std::vector<Line>{Changed()} : kNone;
    RewriteFile(Path("i.tsv"), c.strBytes, 10);
    for (int iPass = 0; iPass < 3; ++iPass)
      EXPECT_EQ((std::vector<std::string>{"I1", "I2"}), PassIds()) << iPass;
    EXPECT_EQ(changed, TakeLines());
    EXPECT_EQ(nReads + c.nReads, ReadHook::Reads());

    // Another version is another line.
    RewriteFile(Path("i.tsv"), c.strBytes, 20);
    EXPECT_EQ((std::vector<std::string>{"I1", "I2"}), PassIds());
    EXPECT_EQ(changed, TakeLines());
    EXPECT_EQ(nReads + 2 * c.nReads, ReadHook::Reads());

    // The next day loads the file as it is now, with no word of a change.
    PlatformSetTestDate(2020, 11, 6);
    EXPECT_EQ(c.nextDay, PassIds());
    EXPECT_EQ(c.nextDay, PassIds());
    EXPECT_EQ(kNone, TakeLines());
    ReleaseHQScan();
    TakeLines();
  }
}

TEST_F(ChangingFileTest, FileGoneAfterTheLoadKeepsTheListSilently) {
  Configure(kInvestorFileKey, "i.tsv", "I1\tA1\tn\t01\n");
  ASSERT_EQ(0, InitHQScan(0, 0, 0, &Config()));
  EXPECT_EQ(std::vector<std::string>{"I1"}, PassIds());
  TakeLines();
  const fs::file_time_type tLoaded = fs::last_write_time(Path("i.tsv"));
  fs::remove(Path("i.tsv"));
  EXPECT_EQ(std::vector<std::string>{"I1"}, PassIds());
  EXPECT_EQ(kNone, TakeLines());
  // Back with other contents: a new version.
  tavrink_test::WriteFile(Path("i.tsv"), "I9\tA9\tn\t09\n");
  fs::last_write_time(Path("i.tsv"), tLoaded + std::chrono::seconds(10));
  EXPECT_EQ(std::vector<std::string>{"I1"}, PassIds());
  EXPECT_EQ(std::vector<Line>{Changed()}, TakeLines());
}

// Lines far longer than a read buffer of 1024 bytes: one record each, never
// a record made of a line's middle.
TEST_F(ChangingFileTest, LongLineIsOneRecord) {
  const std::string strLong = "first\tx\t" + std::string(1015, 'y') +
                              "second\tz\t" + std::string(5000, 'w');
  Configure(kInvestorFileKey, "i.tsv",
            strLong + "\r\n" + std::string(3000, 'v') + "\nafter\tq\tr\t9\n");
  ASSERT_EQ(0, InitHQScan(0, 0, 0, &Config()));
  TakeLines();
  EXPECT_EQ((std::vector<Values>{{"first", "z", std::string(255, 'y'), "x"},
                                 {std::string(10, 'v'), "", "", ""},
                                 {"after", "9", "r", "q"}}),
            Pass());
  EXPECT_EQ(kNone, TakeLines());
}

}  // namespace
}  // namespace tavrink_fault
