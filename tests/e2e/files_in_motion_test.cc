// An investor file in motion, on the real clock, through the exports of the
// loaded module: a last line without a line end is held while the file may
// still be written, whatever the file's time says, and is sent a little
// after the file has come to rest, also when it was only touched or
// delivered again meanwhile. The bounds are generous: they tell a line held
// for a moment from a line lost for the day, not one timing from another.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "host_link/wire.h"
#include "tests/e2e/loaded_module.h"
#include "tests/support/fake_host.h"
#include "tests/support/sent_messages.h"

namespace {

namespace fs = std::filesystem;
using tavrink_e2e::LoadedModule;
using tavrink_test::Recorder;

// An investor record's values in pack order: identifier, type, name,
// agency number.
typedef std::vector<std::string> Values;

// Far beyond the module's quiet time: a line not sent by then is lost.
const std::chrono::seconds kDeadline(15);

class FileInMotion : public LoadedModule {
 protected:
  // Only the investor file configured, market enabled.
  void Configure(const std::string& strBytes) {
    m_strPath = NewDir("e2e_motion") + "/bondinvestorinfo.tsv";
    tavrink_test::WriteFile(m_strPath, strBytes);
    m_config.Set(kFileSection, kInvestorFileKey, m_strPath);
    m_config.SetInt(kEnableSection, kEnableKey, 1);
  }

  // The timer calls of one pass: the records they sent.
  std::vector<Values> Pass() {
    Recorder::Sent().clear();
    EXPECT_GT(RunPass(1000), 0) << "the pass never ended";
    std::vector<Values> records;
    for (const tavrink_test::SentMessage& sent : Recorder::Sent()) {
      const korvex::DecodedMessage msg = tavrink_test::DecodeSent(sent);
      EXPECT_EQ(INVESTOR_FUNCTION_NO, msg.iFunctionNo);
      Values values;
      for (const korvex::PackField& f : msg.stPack.vecFields)
        values.push_back(f.strValue);
      records.push_back(values);
    }
    return records;
  }
  std::vector<std::string> PassIds() {
    std::vector<std::string> ids;
    for (const Values& v : Pass()) ids.push_back(v.empty() ? "?" : v[0]);
    return ids;
  }

  // Passes, a host's timer apart, until one sends the record of strId;
  // that pass's records, or the last pass's when the deadline passed.
  std::vector<Values> PassesUntilSent(const std::string& strId) {
    const auto tEnd = std::chrono::steady_clock::now() + kDeadline;
    std::vector<Values> records;
    for (;;) {
      records = Pass();
      for (const Values& v : records)
        if (!v.empty() && v[0] == strId) return records;
      if (std::chrono::steady_clock::now() > tEnd) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ADD_FAILURE() << strId << " not sent within " << kDeadline.count() << " s";
    return records;
  }

  // The log lines of the run that hold pText (GBK, as the module logs).
  static int LinesWith(const char* pText) {
    int n = 0;
    for (const std::string& s : Recorder::LogTexts())
      n += s.find(pText) != std::string::npos;
    return n;
  }

  // The file's time set nSeconds from this machine's clock, with a pause
  // before, so that every version gets a time of its own on file systems
  // with coarse times.
  void SetTime(int nSeconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    fs::last_write_time(m_strPath, fs::file_time_type::clock::now() +
                                       std::chrono::seconds(nSeconds));
  }

  std::string m_strPath;
};

TEST_F(FileInMotion, HeldLastLineSurvivesTouchesAndASecondDelivery) {
  const std::string strBytes = "I1\tA1\tone\t01\nI2\tA2\ttwo\t02";
  Configure(strBytes);
  ASSERT_EQ(0, Init(0, 0, 0, &m_config));
  // Loaded a moment ago: the last line may still be being written.
  EXPECT_EQ(std::vector<std::string>{"I1"}, PassIds());

  // Copied in place by a tool that keeps the source's time.
  SetTime(-3600);
  EXPECT_EQ(std::vector<std::string>{"I1"}, PassIds());
  // Touched.
  SetTime(0);
  EXPECT_EQ(std::vector<std::string>{"I1"}, PassIds());
  // Delivered again, byte for byte.
  tavrink_test::WriteFile(m_strPath, strBytes);
  SetTime(1);
  EXPECT_EQ(std::vector<std::string>{"I1"}, PassIds());

  EXPECT_EQ((std::vector<Values>{{"I1", "01", "one", "A1"},
                                 {"I2", "02", "two", "A2"}}),
            PassesUntilSent("I2"));
  EXPECT_EQ((std::vector<std::string>{"I1", "I2"}), PassIds());
  EXPECT_EQ(0, LinesWith("加载后被修改")) << "the same bytes are no change";
}

// A writer whose file server's clock is 10 s behind this machine's, caught
// in the middle of its last line, a piece at a time: no record sent is
// other than one of the finished file, whether it ends with a line end or
// not, and the finished file's last record goes out.
TEST_F(FileInMotion, FileTimeBehindTheClockLetsNoPartOfALineOut) {
  const std::string strFinished = "I1\tA1\tone\t01\nI45\tA45\tforty-five\t45";
  const std::vector<Values> finished = {{"I1", "01", "one", "A1"},
                                        {"I45", "45", "forty-five", "A45"}};
  const std::vector<size_t> cuts = {
      strFinished.find("I45") + 2,  // "I4"
      strFinished.find("\tA45"), strFinished.find("\tforty"),
      strFinished.find("-five"), strFinished.size() - 1};
  for (const bool bLineEnd : {false, true}) {
    SCOPED_TRACE(bLineEnd ? "ends with a line end" : "no line end at the end");
    const std::string strFile = strFinished + (bLineEnd ? "\n" : "");
    Configure(strFile.substr(0, cuts[0]));
    SetTime(-10);
    ASSERT_EQ(0, Init(0, 0, 0, &m_config));
    std::vector<Values> sent;
    auto passes = [&](int n) {
      for (int i = 0; i < n; ++i) {
        const std::vector<Values> records = Pass();
        sent.insert(sent.end(), records.begin(), records.end());
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    };
    passes(3);
    for (size_t k = 1; k <= cuts.size(); ++k) {
      const size_t nEnd = k < cuts.size() ? cuts[k] : strFile.size();
      FILE* f = fopen(m_strPath.c_str(), "ab");
      ASSERT_NE(nullptr, f);
      const std::string strPiece =
          strFile.substr(cuts[k - 1], nEnd - cuts[k - 1]);
      fwrite(strPiece.data(), 1, strPiece.size(), f);
      fclose(f);
      SetTime(-10);
      passes(3);
    }
    const std::vector<Values> last = PassesUntilSent("I45");
    sent.insert(sent.end(), last.begin(), last.end());
    EXPECT_EQ(finished, last);
    for (const Values& v : sent)
      EXPECT_NE(finished.end(), std::find(finished.begin(), finished.end(), v))
          << v[0] << " is no record of the finished file";
    Release();
    Recorder::Clear();
  }
}

}  // namespace
