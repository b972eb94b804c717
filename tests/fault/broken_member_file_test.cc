// A member file that does not parse, at the timer calls after it: the
// failure is answered again without reading the file while the file keeps
// its size and modification time, for 10 seconds at most, and so is a load
// that found no memory; a changed file is read at once, and a missing file
// is tried again at the next call.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "host_link/wire.h"
#include "platform/test_hooks.h"
#include "tests/fault/alloc_faults.h"
#include "tests/fault/fault_fixture.h"

namespace tavrink_fault {
namespace {

namespace fs = std::filesystem;
using tavrink_test::Recorder;
using tavrink_test::WriteFile;

const Line kNotLoaded = {2, "[CDealXyhg::PrepareXyhgLend] 加载文件失败!"};
const Line kNoRoot = {2, "[CDealXyhg::PrepareXyhgLend] 根元素为空!"};

// One timer call: its result and records, its lines, and the files it
// opened.
struct Outcome {
  Call call;
  std::vector<Line> lines;
  int64_t nOpened;
  bool operator==(const Outcome& o) const {
    return call == o.call && lines == o.lines && nOpened == o.nOpened;
  }
};

std::ostream& operator<<(std::ostream& os, const Outcome& o) {
  os << o.call << " opened " << o.nOpened << ";";
  for (const Line& l : o.lines) os << " [" << l.first << " " << l.second << "]";
  return os;
}

// Elements nested n deep.
std::string Nested(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "<a>";
  for (int i = 0; i < n; ++i) s += "</a>";
  return s;
}

// The member feed alone: a failed load ends the call with 1, a load of the
// good file sends its one member in the same call.
Outcome Parsed(const Line& line) { return Outcome{Through(), {line}, 1}; }
Outcome Answered(const Line& line) { return Outcome{Through(), {line}, 0}; }
Outcome Loaded() { return Outcome{Sends(kMemberFn, "M1", 1), {}, 1}; }

class BrokenMemberFileTest : public FaultTest {
 protected:
  static Outcome Timer() {
    const int64_t nBefore = PlatformOpenCount();
    const Call call = Tick();
    return Outcome{call, TakeLines(), PlatformOpenCount() - nBefore};
  }
  void SetUpWith(const std::string& strBytes) {
    Configure(kMemberFileKey, "m.xml", strBytes);
    ASSERT_EQ(0, InitHQScan(0, 0, 0, &Config()));
    TakeLines();
  }
  const std::string m_strGood = MemberXml({"M1"});
};

TEST_F(BrokenMemberFileTest, FailureIsAnsweredWithoutReadingWhileTheFileStays) {
  const struct {
    const char* pName;
    std::string strBytes;
    Line line;
  } cases[] = {
      {"cut short", m_strGood.substr(0, m_strGood.size() - 2), kNotLoaded},
      {"empty", "", kNotLoaded},
      {"nested too deep", Nested(300), kNotLoaded},
      {"no root", "<?xml version=\"1.0\"?>\n<!-- no element -->\n", kNoRoot},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pName);
    SetUpWith(c.strBytes);
    EXPECT_EQ(Parsed(c.line), Timer());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Answered(c.line), Timer());
    // 9 seconds on, with a second to spare for the real time of the test.
    PlatformAddTestMillis(9000);
    EXPECT_EQ(Answered(c.line), Timer());
    PlatformAddTestMillis(1000);
    EXPECT_EQ(Parsed(c.line), Timer()) << "read again after 10 seconds";
    EXPECT_EQ(Answered(c.line), Timer()) << "and remembered again";

    WriteFile(Path("m.xml"), m_strGood);
    EXPECT_EQ(Loaded(), Timer()) << "a changed file is read at once";
    ReleaseHQScan();
    TakeLines();
  }
}

// File times may be coarse: a rewrite that keeps the size and the time
// shows no change, and is read once 10 seconds have passed.
TEST_F(BrokenMemberFileTest, RewriteKeepingSizeAndTimeIsReadAfterTenSeconds) {
  std::string strBroken = m_strGood;
  const size_t nEnd = strBroken.rfind("</MemberList>");
  ASSERT_NE(std::string::npos, nEnd);
  strBroken[nEnd + 11] = 'X';  // </MemberLisX>: the end tag does not match
  SetUpWith(strBroken);
  // A time in whole seconds, which every file system keeps exactly.
  const fs::file_time_type tWritten =
      std::chrono::time_point_cast<std::chrono::seconds>(
          fs::last_write_time(Path("m.xml")));
  fs::last_write_time(Path("m.xml"), tWritten);
  EXPECT_EQ(Parsed(kNotLoaded), Timer());

  WriteFile(Path("m.xml"), m_strGood);
  fs::last_write_time(Path("m.xml"), tWritten);
  EXPECT_EQ(Answered(kNotLoaded), Timer());
  PlatformAddTestMillis(10000);
  EXPECT_EQ(Loaded(), Timer());
}

TEST_F(BrokenMemberFileTest, MissingFileIsTriedAtEveryCallAndReadWhenBack) {
  SetUpWith("<MemberList><Member>");
  EXPECT_EQ(Parsed(kNotLoaded), Timer());
  fs::remove(Path("m.xml"));
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(Parsed(kNotLoaded), Timer()) << "an open that fails";
  WriteFile(Path("m.xml"), m_strGood);
  EXPECT_EQ(Loaded(), Timer());
}

// A load that runs out of memory, whichever of its allocations fails, is
// answered like a broken file while the file stays, without a parse at
// every call; 10 seconds on, with memory back, the same file loads, and a
// changed file is read at once.
TEST_F(BrokenMemberFileTest, LoadWithoutMemoryBacksOffLikeABrokenFile) {
  const Line kNoRecord = {
      2, "[CDealXyhg::PrepareXyhgLend] 创建交易商结构体指针失败!"};
  int nFailedLoads = 0;
  for (int n = 0;; ++n) {
    SCOPED_TRACE("allocation " + std::to_string(n));
    SetUpWith(m_strGood);
    Recorder::Sent().clear();
    int iResult, nFailed;
    {
      // The module's allocations alone: the test's own come after.
      AllocFault fault(kAnySize, n, 1);
      iResult = TimeCall(0);
      nFailed = fault.Failed();
    }
    const Outcome failed{Call{iResult, TakeSent()}, TakeLines(), 1};
    if (nFailed == 0) break;  // the call made fewer than n + 1 allocations
    // Past the load's allocations, the send's (the messaging library's).
    const bool bLoadFailed =
        failed.lines.size() == 1 &&
        (failed.lines[0] == kNotLoaded || failed.lines[0] == kNoRecord);
    if (bLoadFailed) {
      ++nFailedLoads;
      const Line line = failed.lines[0];
      EXPECT_EQ(Through(), failed.call);
      for (int i = 0; i < 3; ++i) EXPECT_EQ(Answered(line), Timer());
      if (n % 2 == 0) {
        PlatformAddTestMillis(10000);
        EXPECT_EQ(Loaded(), Timer()) << "memory is back";
      } else {
        WriteFile(Path("m.xml"), m_strGood + "\n");
        EXPECT_EQ(Loaded(), Timer()) << "a changed file is read at once";
      }
    }
    ReleaseHQScan();
    TakeLines();
  }
  EXPECT_GE(nFailedLoads, 4) << "the load allocates its text, a block of "
                                "records read, the sort's entries and the "
                                "sorted block";
}

}  // namespace
}  // namespace tavrink_fault
