// Roster files that change on the day they are loaded, driven through the
// exports: a file still being written when it is read, a file loaded half
// written and completed by an append, a file replaced or edited after the
// day's load, and lines far longer than a read buffer.
#include <gtest/gtest.h>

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
    while (TimeCall(0) != 1 && ++nCalls < 100) {
    }
    EXPECT_LT(nCalls, 100) << "the pass never ended";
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

  // Nothing tells the half file from a whole one yet: its last line goes
  // out as it stands, the lead byte of its name without its trail byte.
  EXPECT_EQ((std::vector<Values>{{"I1", "01", "华夏银行", "A1"},
                                 {"I2", "", std::string("招", 1), "A2"}}),
            Pass());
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
    int nReads;  // reads of the changed version: only a longer one is read
  } cases[] = {
      {"shorter", "I1\tA1\tn\t01\n", {"I1"}, 0},
      {"same size, other bytes",
       "J1\tA1\tn\t01\nJ2\tA2\tn\t02\n",
       {"J1", "J2"},
       0},
      {"same bytes, new time", strLoaded, {"I1", "I2"}, 0},
      {"longer, first byte changed",
       "J1\tA1\tn\t01\nI2\tA2\tn\t02\nI3\tA3\tn\t03\n",
       {"J1", "I2", "I3"},
       1},
      {"longer, last loaded byte changed",
       strLoaded.substr(0, strLoaded.size() - 1) + "\r\nI3\tA3\tn\t03\n",
       {"I1", "I2", "I3"},
       1},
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

    RewriteFile(Path("i.tsv"), c.strBytes, 10);
    for (int iPass = 0; iPass < 3; ++iPass)
      EXPECT_EQ((std::vector<std::string>{"I1", "I2"}), PassIds()) << iPass;
    EXPECT_EQ(std::vector<Line>{Changed()}, TakeLines());
    EXPECT_EQ(nReads + c.nReads, ReadHook::Reads());

    // Another version is another line.
    RewriteFile(Path("i.tsv"), c.strBytes, 20);
    EXPECT_EQ((std::vector<std::string>{"I1", "I2"}), PassIds());
    EXPECT_EQ((std::vector<Line>{Changed()}), TakeLines());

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
