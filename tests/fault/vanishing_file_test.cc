// Files that are there at set-up and gone or unreadable when the timer call
// comes to load them: the feed logs its failure at every call and sits out,
// the others load and send, and the file is loaded once it is back.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "host_link/wire.h"
#include "platform/platform.h"
#include "tests/fault/fault_fixture.h"

namespace tavrink_fault {
namespace {

namespace fs = std::filesystem;

class VanishingFileTest : public FaultTest {};

// Whether a directory opens as a file here (it does on Linux, and then
// fails to read; it does not on Windows).
bool DirectoriesOpen(const std::string& strDir) {
  FILE* f = PlatformOpenBinary(strDir.c_str());
  if (f == nullptr) return false;
  fclose(f);
  return true;
}

TEST_F(VanishingFileTest, FileGoneOrUnreadableAtLoadSitsOutUntilItIsBack) {
  const bool bDirsOpen = DirectoriesOpen(m_strDir);
  const struct {
    const char* pKey;
    const char* pName;
    std::string strBytes;
    std::vector<Call> pass;  // the pass of the two other feeds
  } feeds[] = {
      {kMemberFileKey,
       "m.xml",
       MemberXml({"M1"}),
       {Sends(kInvestorFn, "I1"), Sends(kTraderFn, "T1"), Through()}},
      {kInvestorFileKey,
       "i.tsv",
       "I1\tA1\tn\t01\n",
       {Call{0, {{kMemberFn, "M1"}, {kTraderFn, "T1"}}}, Through()}},
      {kTraderFileKey,
       "t.tsv",
       "T1\tn\tA1\n",
       {Call{0, {{kMemberFn, "M1"}, {kInvestorFn, "I1"}}}, Through()}},
  };
  // The line the failing load logs at every call.
  auto LoadLine = [&](const char* pKey, const char* pName,
                      bool bDirectory) -> Line {
    if (std::string(pKey) == kMemberFileKey)
      return {2, "[CDealXyhg::PrepareXyhgLend] 加载文件失败!"};
    if (bDirectory && bDirsOpen)
      return {8, "[DealJyxx::LoadFromFile] 读取文件" + Path(pName) +
                     "出错,保留原有数据!"};
    return {8, "打开文件: " + Path(pName) + ", 错误!该文件不存在!"};
  };
  const std::vector<Call> whole = {
      Call{0, {{kMemberFn, "M1"}, {kInvestorFn, "I1"}}}, Sends(kTraderFn, "T1"),
      Through()};

  for (const auto& gone : feeds) {
    for (bool bDirectory : {false, true}) {
      SCOPED_TRACE(std::string(gone.pName) +
                   (bDirectory ? " is a directory" : " is deleted"));
      g_iSendStage = STAGE_MODULE_LOADED;
      for (const auto& f : feeds) Configure(f.pKey, f.pName, f.strBytes);
      ASSERT_EQ(0, InitHQScan(0, 0, 0, &Config()));
      EXPECT_EQ((std::vector<Line>{{2, "初始化开始!"}, {2, "初始化完成!"}}),
                TakeLines());

      fs::remove(Path(gone.pName));
      if (bDirectory) fs::create_directory(Path(gone.pName));
      const Line failure = LoadLine(gone.pKey, gone.pName, bDirectory);
      for (int iPass = 0; iPass < 2; ++iPass) {
        for (const Call& expected : gone.pass) {
          EXPECT_EQ(expected, Tick());
          EXPECT_EQ(std::vector<Line>{failure}, TakeLines());
        }
      }

      // Back: loaded at the next call, in its turn.
      fs::remove(Path(gone.pName));
      tavrink_test::WriteFile(Path(gone.pName), gone.strBytes);
      EXPECT_EQ(whole, Ticks(3));
      EXPECT_TRUE(TakeLines().empty());
      ReleaseHQScan();
      TakeLines();
    }
  }
}

}  // namespace
}  // namespace tavrink_fault
