// Allocation failures: of the feed objects, of member records, of the member
// document, of a roster file's buffers, and of every single allocation of a
// whole day's work. No failure may escape an export: an exception that
// reaches the host takes the host down.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "host_link/wire.h"
#include "member_feed/deal_xyhg.h"
#include "member_feed/member_key_order.h"
#include "member_feed/member_records.h"
#include "platform/test_hooks.h"
#include "plugin/work_class_instance.h"
#include "roster_feed/deal_jyxx.h"
#include "stand_ins/korvex/decoder.h"
#include "stand_ins/korvex/korvex_control.h"
#include "tests/fault/alloc_faults.h"
#include "tests/fault/fault_fixture.h"

// Tells which feeds the module's coordinator holds.
class CWorkClassProbe {
 public:
  static std::vector<bool> Feeds() {
    return {g_WorkClass.m_pXyhg != nullptr, g_WorkClass.m_pInvestor != nullptr,
            g_WorkClass.m_pTrader != nullptr};
  }
};

namespace tavrink_fault {
namespace {

using tavrink_test::Recorder;

class AllocFaultTest : public FaultTest {
 protected:
  // One member, one investor, one trader.
  void OneOfEach() {
    Configure(kMemberFileKey, "m.xml", MemberXml({"M1"}));
    Configure(kInvestorFileKey, "i.tsv", "I1\tA1\tname\t01\n");
    Configure(kTraderFileKey, "t.tsv", "T1\tname\tA1\n");
  }

  // Steps a member feed through one pass; the identifiers it sent.
  static std::vector<std::string> MemberPass(CDealXyhg& feed) {
    std::vector<std::string> ids;
    for (int i = 0; i < 100000; ++i) {
      const int iResult = feed.DealTimeCall();
      for (const Record& r : TakeSent()) ids.push_back(r.second);
      if (iResult == 1) return ids;
    }
    ADD_FAILURE() << "the pass did not end";
    return ids;
  }
  // The size of the pack under tag 8 of the one message that step sends.
  static size_t PackSizeOf(const std::function<void()>& step) {
    Recorder::Sent().clear();
    step();
    if (Recorder::Sent().size() != 1) {
      ADD_FAILURE() << "the step sent " << Recorder::Sent().size();
      return 0;
    }
    const std::string strBytes = Recorder::Sent()[0].strBytes;
    Recorder::Sent().clear();
    korvex::DecodedMessage msg;
    std::string strError;
    EXPECT_TRUE(korvex::DecodeMessage(strBytes.data(), strBytes.size(), &msg,
                                      &strError))
        << strError;
    for (const auto& tag : msg.vecTags)
      if (tag.first == 8) return tag.second.size();
    ADD_FAILURE() << "no pack under tag 8";
    return 0;
  }
  static std::vector<std::string> RosterPass(CDealJyxx& feed) {
    std::vector<std::string> ids;
    for (int i = 0; i < 100; ++i) {
      const int iResult = feed.SendStep();
      for (const Record& r : TakeSent()) ids.push_back(r.second);
      if (iResult == 1) return ids;
    }
    ADD_FAILURE() << "the pass did not end";
    return ids;
  }
};

// A feed that cannot be created is as if not configured: its line, a null
// pointer, and the other feeds load and send pass after pass.
TEST_F(AllocFaultTest, FeedObjectThatCannotBeCreatedLeavesTheOthersWorking) {
  ASSERT_NE(sizeof(CDealXyhg), sizeof(CDealJyxx))
      << "the plans below tell the feeds apart by their size";
  const struct {
    const char* pName;
    size_t nSize;
    int nSkip;  // allocations of that size to let through first
    int nSeen;  // allocations of that size in the set-up
    const char* pLine;
    std::vector<bool> feeds;
    std::vector<Call> pass;
  } cases[] = {
      {"member",
       sizeof(CDealXyhg),
       0,
       1,
       "[CWORKCLASS::InitWork] 交易商对象创建失败!",
       {false, true, true},
       {Sends(kInvestorFn, "I1"), Sends(kTraderFn, "T1"), Through()}},
      {"investor",
       sizeof(CDealJyxx),
       0,
       2,
       "[CWORKCLASS::InitWork] 交易主体对象创建失败!",
       {true, false, true},
       {Call{0, {{kMemberFn, "M1"}, {kTraderFn, "T1"}}}, Through()}},
      {"trader",
       sizeof(CDealJyxx),
       1,
       2,
       "[CWORKCLASS::InitWork] 交易员对象创建失败!",
       {true, true, false},
       {Call{0, {{kMemberFn, "M1"}, {kInvestorFn, "I1"}}}, Through()}},
  };
  OneOfEach();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pName);
    g_iSendStage = STAGE_MODULE_LOADED;
    int iInit, nFailed, nMatched;
    {
      AllocFault fault(c.nSize, c.nSkip, 1);
      iInit = InitHQScan(0, 0, 0, &Config());
      nFailed = fault.Failed();
      nMatched = fault.Matched();
    }
    EXPECT_EQ(1, nFailed);
    EXPECT_EQ(c.nSeen, nMatched);
    EXPECT_EQ(0, iInit);
    EXPECT_EQ((std::vector<Line>{
                  {2, "初始化开始!"}, {8, c.pLine}, {2, "初始化完成!"}}),
              TakeLines());
    EXPECT_EQ(c.feeds, CWorkClassProbe::Feeds());
    EXPECT_EQ(c.pass, Ticks(static_cast<int>(c.pass.size())));
    EXPECT_EQ(c.pass, Ticks(static_cast<int>(c.pass.size()))) << "pass 2";
    EXPECT_TRUE(TakeLines().empty());
    ReleaseHQScan();
    TakeLines();
  }
}

// Member records that find no memory end the load with their line and -1:
// a block of the records being read (the members read before it stay and
// are sent, in key order), the sort's entries or the sorted block (nothing
// stays). The next load, once the back-off of a load without memory is
// over, is whole.
TEST_F(AllocFaultTest, MemberRecordThatCannotBeAllocatedKeepsTheEarlierOnes) {
  // Enough members, in file order 009999 down to 000000, for the records
  // read to take a second block.
  std::vector<std::string> ids;
  for (int i = 9999; i >= 0; --i) {
    char szId[8];
    snprintf(szId, sizeof(szId), "%06d", i);
    ids.push_back(szId);
  }
  Configure(kMemberFileKey, "m.xml", MemberXml(ids));
  const std::vector<std::string> sorted(ids.rbegin(), ids.rend());
  CDealXyhg feed(&Config());
  ASSERT_EQ(0, feed.Init());
  const struct {
    const char* pWhat;
    size_t nSize;
    bool bSomeKept;  // the members of the first block stay
  } cases[] = {
      {"the first block", CMemberStore::BlockAllocation(kFirstMemberChunk),
       false},
      {"the second block", CMemberStore::BlockAllocation(2 * kFirstMemberChunk),
       true},
      {"the sort's entries", 2 * ids.size() * sizeof(MemberKeyEntry), false},
      {"the sorted block", ids.size() * sizeof(MemberRecord), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pWhat);
    int iLoad, nFailed;
    {
      AllocFault fault(c.nSize, 0, 1);
      iLoad = feed.PrepareXyhgLend();
      nFailed = fault.Failed();
    }
    ASSERT_EQ(1, nFailed) << "no allocation of that size";
    EXPECT_EQ(-1, iLoad);
    EXPECT_EQ(
        (std::vector<Line>{
            {2, "[CDealXyhg::PrepareXyhgLend] 创建交易商结构体指针失败!"}}),
        TakeLines());
    // What stays: the members read first, in key order.
    const std::vector<std::string> kept = MemberPass(feed);
    if (c.bSomeKept) {
      ASSERT_FALSE(kept.empty());
      ASSERT_LT(kept.size(), ids.size());
      EXPECT_EQ(
          std::vector<std::string>(sorted.end() - kept.size(), sorted.end()),
          kept);
    } else {
      EXPECT_TRUE(kept.empty());
    }
    PlatformAddTestMillis(kFailedVersionRetryMillis);  // past the back-off
    ASSERT_EQ(0, feed.PrepareXyhgLend());
    EXPECT_EQ(sorted, MemberPass(feed));
  }
}

// Every allocation of a member load is made to fail in turn: the load
// fails with its line, sends what it kept (the records made before the
// failure, only when a record failed), and once the feed is gone the heap
// is where it was before the feed came: nothing of the parse is left.
// Leak checking (the debug preset) has no suppressions.
TEST_F(AllocFaultTest, EveryAllocationFailureOfAMemberLoadFreesTheParse) {
  Configure(
      kMemberFileKey, "m.xml",
      "<?xml version=\"1.0\"?>\n<!-- members -->\n<MemberList a='1'>\n"
      "  <Member><MemberID>2</MemberID><MemberName>Two &amp; co"
      "</MemberName></Member>\n"
      "  <Member x='y'><MemberID>1</MemberID><MemberShortName><![CDATA[One]]>"
      "</MemberShortName><Other><Deep>d</Deep></Other></Member>\n"
      "  <Info><MemberID>3</MemberID></Info>\n</MemberList>\n");
  const Line kNotLoaded = {2, "[CDealXyhg::PrepareXyhgLend] 加载文件失败!"};
  const Line kNoRecord = {
      2, "[CDealXyhg::PrepareXyhgLend] 创建交易商结构体指针失败!"};
  {
    // A clean load first: the code-page table, made once on the first
    // conversion and kept, is not the load's to free.
    CDealXyhg feed(&Config());
    ASSERT_EQ(0, feed.Init());
    ASSERT_EQ(0, feed.PrepareXyhgLend());
  }
  int nRuns = 0, nParseFailures = 0;
  for (int n = 0;; ++n) {
    SCOPED_TRACE("allocation " + std::to_string(n));
    const HeapUse before = LiveHeap();
    int iLoad, nFailed;
    {
      CDealXyhg feed(&Config());
      ASSERT_EQ(0, feed.Init());
      {
        AllocFault fault(kAnySize, n, 1);
        iLoad = feed.PrepareXyhgLend();
        nFailed = fault.Failed();
      }
      if (nFailed == 0) {
        EXPECT_EQ(0, iLoad);
        EXPECT_EQ((std::vector<std::string>{"1", "2", "3"}), MemberPass(feed));
        break;  // the load made fewer than n + 1 allocations
      }
      ++nRuns;
      const std::vector<Line> lines = TakeLines();
      const std::vector<std::string> sent = MemberPass(feed);
      if (iLoad == 0) {
        // A failure the load can do without (the sort's spare buffer).
        EXPECT_TRUE(lines.empty());
        EXPECT_EQ((std::vector<std::string>{"1", "2", "3"}), sent);
        continue;
      }
      EXPECT_EQ(-1, iLoad);
      ASSERT_EQ(1u, lines.size());
      EXPECT_TRUE(lines[0] == kNotLoaded || lines[0] == kNoRecord)
          << lines[0].second;
      if (lines[0] == kNotLoaded) {
        ++nParseFailures;
        EXPECT_TRUE(sent.empty());
      }
    }
    EXPECT_TRUE(LiveHeap() == before)
        << LiveHeap().nBlocks - before.nBlocks << " blocks, "
        << LiveHeap().nBytes - before.nBytes << " bytes still held";
    TakeLines();
  }
  EXPECT_GE(nParseFailures, 1) << "the file's text";
  EXPECT_GE(nRuns, nParseFailures + 3)
      << "a block of records read, the sort's entries, the sorted block";
}

// A failed allocation in the middle of a large member file's parse (a day's
// full list, some 19 MB) leaves nothing held: the heap after ReleaseHQScan
// is where it was before InitHQScan.
TEST_F(AllocFaultTest, LargeMemberFileFailingMidParseLeavesTheHeapAsItWas) {
  std::string strMembers;
  char szId[16];
  for (int i = 0; i < 100000; ++i) {
    snprintf(szId, sizeof(szId), "%06d", i);
    strMembers += std::string("  <Member><MemberID>") + szId +
                  "</MemberID><MemberShortName>\xE7\x9F\xAD " + szId +
                  "</MemberShortName><MemberName>\xE4\xBC\x9A\xE5\x91\x98 "
                  "member bank number " +
                  szId + " of the market</MemberName></Member>\n";
  }
  Configure(kMemberFileKey, "m.xml",
            "<?xml version=\"1.0\"?>\n<MemberList>\n" + strMembers +
                "</MemberList>\n");
  // A whole day first: what the module keeps for good (tables made once)
  // is made there.
  ASSERT_EQ(0, InitHQScan(0, 0, 0, &Config()));
  ASSERT_EQ(Sends(kMemberFn, "000000"), Tick());
  ReleaseHQScan();
  TakeLines();

  // Every allocation of the load fails in turn, in separate set-ups: the
  // file's text (not loaded), each block of the records read, the sort's
  // entries and the sorted block (a record's failure).
  const Line kNotLoaded = {2, "[CDealXyhg::PrepareXyhgLend] 加载文件失败!"};
  const Line kNoRecord = {
      2, "[CDealXyhg::PrepareXyhgLend] 创建交易商结构体指针失败!"};
  int nParse = 0, nNoRecord = 0;
  for (int n = 0;; ++n) {
    SCOPED_TRACE("allocation " + std::to_string(n));
    const HeapUse before = LiveHeap();
    ASSERT_EQ(0, InitHQScan(0, 0, 0, &Config()));
    // The plan covers the module's call alone: the test's own taking of
    // what was sent comes after it.
    Recorder::Sent().clear();
    int iResult, nFailed;
    {
      AllocFault fault(kAnySize, n, 1);
      iResult = TimeCall(0);
      nFailed = fault.Failed();
    }
    const Call call{iResult, TakeSent()};
    ReleaseHQScan();
    const HeapUse after = LiveHeap();
    if (nFailed == 0) break;  // the load made fewer than n + 1 allocations
    int nLoadLines = 0;
    bool bNotLoaded = false;
    for (const Line& l : TakeLines()) {
      nLoadLines += l == kNotLoaded || l == kNoRecord;
      bNotLoaded = bNotLoaded || l == kNotLoaded;
    }
    if (nLoadLines == 0) break;  // past the load: the first send's
    EXPECT_TRUE(after == before)
        << after.nBlocks - before.nBlocks << " blocks, "
        << after.nBytes - before.nBytes << " bytes still held";
    EXPECT_EQ(1, nLoadLines);
    // A failed load is not sent from: the coordinator loads again at the
    // next call (the feed's own test shows what a record's failure keeps).
    EXPECT_TRUE(call.vecSent.empty());
    ++(bNotLoaded ? nParse : nNoRecord);
    ASSERT_LT(n, 200) << "the load allocates far less than this";
  }
  EXPECT_GE(nParse, 1) << "the file's text";
  EXPECT_GE(nNoRecord, 6) << "the records read take several blocks, then "
                             "come the sort's entries and the sorted block";
}

// A roster file whose bytes or line index find no memory is not loaded; the
// lines of the last good load stay and are sent.
TEST_F(AllocFaultTest, RosterFileWithoutMemoryKeepsThePreviousLines) {
  Configure(kTraderFileKey, "t.tsv", "T1\tone\tA1\nT2\ttwo\tA2\n");
  CDealJyxx feed(&Config(), kTraderFileKey);
  ASSERT_EQ(0, feed.Init());
  ASSERT_EQ(0, feed.LoadFromFile());
  tavrink_test::WriteFile(Path("t.tsv"), "N1\tnew\tA9\n");
  // The first pass after the change says once that the file changed since
  // the day's load.
  const Line changed = {4, "[DealJyxx::CheckFileVersion] 文件" + Path("t.tsv") +
                               "加载后被修改,次日或重新初始化后生效!"};
  const struct {
    const char* pWhat;
    int nSkip;  // the load allocates the file's bytes, then their index
    std::vector<Line> passLines;
  } cases[] = {{"bytes", 0, {changed}}, {"index", 1, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pWhat);
    int iLoad;
    {
      AllocFault fault(kAnySize, c.nSkip, 1);
      iLoad = feed.LoadFromFile();
    }
    EXPECT_EQ(-5, iLoad);
    EXPECT_EQ(
        (std::vector<Line>{{8, "[DealJyxx::LoadFromFile] 文件" + Path("t.tsv") +
                                   "过大,内存不足,保留原有数据!"}}),
        TakeLines());
    EXPECT_EQ((std::vector<std::string>{"T1", "T2"}), RosterPass(feed));
    EXPECT_EQ(c.passLines, TakeLines());
  }
  ASSERT_EQ(0, feed.LoadFromFile());
  EXPECT_EQ(std::vector<std::string>{"N1"}, RosterPass(feed));
}

// Every allocation of a roster feed's loads is made to fail in turn, over
// a day's load and three more, which read into fresh blocks (a longer
// file) or into the kept blocks of the version before (a shorter one):
// the one load that meets the failure fails with its line, the others
// load, a pass sends the lines of the last good load, and once the feed is
// gone the heap is where it was.
TEST_F(AllocFaultTest,
       EveryAllocationFailureOfRosterLoadsKeepsTheLastGoodLines) {
  const struct {
    std::string strBytes;
    std::vector<std::string> ids;
  } loads[] = {
      {"T1\tone\tA1\nT2\ttwo\tA2\n", {"T1", "T2"}},
      {"T1\tone\tA1\nT2\ttwo\tA2\nT3\tthree\tA3\n", {"T1", "T2", "T3"}},
      {"N1\tnew\tA9\n", {"N1"}},
      {"M1\tfourth one\tA1\nM2\tfourth two\tA2\nM3\tfourth three\tA3\n"
       "M4\tfourth four\tA4\n",
       {"M1", "M2", "M3", "M4"}},
  };
  const Line kNoMemory = {8, "[DealJyxx::LoadFromFile] 文件" + Path("t.tsv") +
                                 "过大,内存不足,保留原有数据!"};
  Configure(kTraderFileKey, "t.tsv", loads[0].strBytes);
  int nRuns = 0;
  for (int n = -1;; ++n) {
    SCOPED_TRACE("allocation " + std::to_string(n));
    const HeapUse before = LiveHeap();
    int nFailed = 0, iFailedLoad = -1;
    {
      CDealJyxx feed(&Config(), kTraderFileKey);
      ASSERT_EQ(0, feed.Init());
      {
        // A clean run first (n -1): what the first run makes once and
        // keeps is not the loads' to free.
        AllocFault fault(kAnySize, n < 0 ? 1 << 30 : n, 1);
        for (int k = 0; k < 4; ++k) {
          int iLoad;
          {
            AllocPause pause;
            tavrink_test::WriteFile(Path("t.tsv"), loads[k].strBytes);
          }
          iLoad = feed.LoadFromFile();
          AllocPause pause;
          const std::vector<Line> lines = TakeLines();
          if (iLoad == 0) {
            EXPECT_TRUE(lines.empty()) << "load " << k;
            continue;
          }
          EXPECT_EQ(-5, iLoad) << "load " << k;
          EXPECT_EQ(std::vector<Line>{kNoMemory}, lines) << "load " << k;
          iFailedLoad = k;
        }
        nFailed = fault.Failed();
      }
      // The last load that failed keeps the lines of the one before; its
      // file, shorter, is a change since that load.
      EXPECT_EQ(iFailedLoad == 3 ? loads[2].ids : loads[3].ids,
                RosterPass(feed));
      TakeLines();
    }
    if (n < 0) continue;
    if (nFailed == 0) break;  // the loads made fewer than n + 1 allocations
    ++nRuns;
    // A failure no load noticed (iFailedLoad -1) is one it could do without:
    // a block with room to spare, asked for before the block of the size
    // needed.
    EXPECT_TRUE(LiveHeap() == before)
        << LiveHeap().nBlocks - before.nBlocks << " blocks, "
        << LiveHeap().nBytes - before.nBytes << " bytes still held";
  }
  // The bytes and the index of the loads into fresh blocks at least.
  EXPECT_GE(nRuns, 6);
}

// A log line that finds no memory is dropped; the call it belongs to goes
// on and returns what it would have returned.
TEST_F(AllocFaultTest, LogLineWithoutMemoryIsDroppedAndTheCallGoesOn) {
  HostConfig().SetInt(kEnableSection, kEnableKey, 0);
  int iInit, iTimer, nFailed;
  {
    AllocFault fault(kAnySize, 0, -1);
    iInit = InitHQScan(0, 0, 0, &Config());  // five notices
    iTimer = TimeCall(0);                    // the market is not enabled
    nFailed = fault.Failed();
  }
  EXPECT_GT(nFailed, 0);
  EXPECT_EQ(0, iInit);
  EXPECT_EQ(1, iTimer);
  EXPECT_TRUE(TakeLines().empty());
  // With memory back, the same calls log again.
  EXPECT_EQ(1, TimeCall(0));
  EXPECT_EQ((std::vector<Line>{
                {4, "债券抵押市场未勾选，债券抵押文件信息将不转入后台!"}}),
            TakeLines());
}

// A roster line whose fields find no memory to be cut into is taken like a
// line whose send failed: one line, nothing sent, the pass goes on.
TEST_F(AllocFaultTest, RosterLineWithoutMemoryForItsFieldsIsSkipped) {
  const std::string strFirst = "I1\tA1\tinvestor name one\t01";
  Configure(kInvestorFileKey, "i.tsv",
            strFirst + "\nI2\tA2\tinvestor name two\t02\n");
  CDealJyxx feed(&Config(), kInvestorFileKey);
  ASSERT_EQ(0, feed.Init());
  ASSERT_EQ(0, feed.LoadFromFile());
  int iStep, nFailed;
  {
    // The step's first allocation of that size is its copy of the line.
    AllocFault fault(strFirst.size() + 1, 0, 1);
    iStep = feed.SendStep();
    nFailed = fault.Failed();
  }
  EXPECT_EQ(1, nFailed);
  EXPECT_EQ(0, iStep);
  EXPECT_EQ(
      (std::vector<Line>{{8, "[DealJyxx::SendStep] 内存不足,第1行未发送!"}}),
      TakeLines());
  EXPECT_TRUE(TakeSent().empty());
  EXPECT_EQ(std::vector<std::string>{"I2"}, RosterPass(feed));
  EXPECT_EQ((std::vector<std::string>{"I1", "I2"}), RosterPass(feed));
}

// A pack that the message field cannot take (PutBytes fails) must not go
// out as an empty record: the record fails with the message's line.
TEST_F(AllocFaultTest, PackTheMessageCannotTakeIsNotSent) {
  Configure(kMemberFileKey, "m.xml", MemberXml({"1", "2"}));
  Configure(kTraderFileKey, "t.tsv", "T1\tname\tA1\nT2\tname\tA2\n");
  CDealXyhg members(&Config());
  CDealJyxx traders(&Config(), kTraderFileKey);
  ASSERT_EQ(0, members.Init());
  ASSERT_EQ(0, members.PrepareXyhgLend());
  ASSERT_EQ(0, traders.Init());
  ASSERT_EQ(0, traders.LoadFromFile());
  // Both records of a feed have packs of one size; the field copies it.
  const size_t nMemberPack = 1 + PackSizeOf([&] { members.DealTimeCall(); });
  const size_t nTraderPack = 1 + PackSizeOf([&] { traders.SendStep(); });
  TakeLines();

  const struct {
    const char* pName;
    size_t nSize;
    std::function<void()> step;
    std::vector<Line> lines;
  } cases[] = {
      {"member",
       nMemberPack,
       [&] { members.DealTimeCall(); },
       {{8, "[CDealXyhg::SendJysInfo] GetESBBuffer失败!"},
        {8, "[CDealXyhg::DealTimeCall] SendJysInfo 失败!, 返回错误码：-2"}}},
      {"trader",
       nTraderPack,
       [&] { traders.SendStep(); },
       {{8, "[DealJyxx::SendInfo] ESBMsg数据为空!"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pName);
    int nMatched;
    {
      AllocFault fault(c.nSize, 0, 1);
      c.step();
      nMatched = fault.Matched();
    }
    if (nMatched == 0)
      GTEST_SKIP() << "the messaging library allocates out of this "
                      "executable's reach here";
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_EQ(c.lines, TakeLines());
  }
}

// Every allocation of a day's work (set-up, loading, two passes, a new
// day's reload, release) is made to fail in turn, one per run. Whatever
// fails, the module handles it where it arises: no exception reaches the
// exports' boundary (whose line would tell), every result is one the host
// knows, every message sent decodes, no library object is left behind, and
// a clean run afterwards gives the same records as before.
TEST_F(AllocFaultTest, EverySingleAllocationFailureOfADayIsSurvived) {
  Configure(kMemberFileKey, "m.xml", MemberXml({"2", "1"}));
  Configure(kInvestorFileKey, "i.tsv",
            "I1\tA1\tinvestor name one\t01\nI2\tA2\tinvestor name two\t02\n");
  Configure(kTraderFileKey, "t.tsv", "T1\ttrader name one\tA1\n");
  // Members 2 (calls 1, 2), investors 2 (calls 2, 3), trader (call 4), the
  // end of the pass (call 5); then a call of the next pass.
  const int nCallsPerDay = 6;
  const int nLive = KorvexLiveObjects();

  // One day's run; false when an exception reached an export's boundary.
  auto Run = [&](std::vector<Call>* pCalls) {
    g_iSendStage = STAGE_MODULE_LOADED;
    PlatformSetTestDate(2020, 11, 5);
    const int iInit = InitHQScan(0, 0, 0, &Config());
    {
      AllocPause pause;
      EXPECT_EQ(0, iInit);
    }
    for (int iDay = 0; iDay < 2; ++iDay) {
      for (int i = 0; i < nCallsPerDay; ++i) {
        const int iResult = TimeCall(0);
        AllocPause pause;
        pCalls->push_back(Call{iResult, TakeSent()});
      }
      PlatformSetTestDate(2020, 11, 6);
    }
    ReleaseHQScan();
    AllocPause pause;
    for (const Line& line : TakeLines())
      if (line.second.find("] 发生异常") != std::string::npos) return false;
    return true;
  };

  std::vector<Call> reference;
  ASSERT_TRUE(Run(&reference));
  ASSERT_EQ(Sends(kMemberFn, "1"), reference[0]);

  int nRuns = 0;
  for (int n = 0;; ++n) {
    SCOPED_TRACE("allocation " + std::to_string(n));
    std::vector<Call> calls;
    calls.reserve(2 * nCallsPerDay);
    bool bSurvived;
    int nFailed;
    {
      AllocFault fault(kAnySize, n, 1);
      bSurvived = Run(&calls);
      nFailed = fault.Failed();
    }
    if (nFailed == 0) break;  // the run made fewer than n + 1 allocations
    ++nRuns;
    EXPECT_TRUE(bSurvived) << "std::bad_alloc reached an export";
    for (const Call& call : calls)
      EXPECT_TRUE(call.iResult == 0 || call.iResult == 1) << call;
    EXPECT_EQ(nLive, KorvexLiveObjects());
  }
  EXPECT_GT(nRuns, 50) << "a day's work allocates far more than this";

  std::vector<Call> after;
  ASSERT_TRUE(Run(&after));
  EXPECT_EQ(reference, after);
}

}  // namespace
}  // namespace tavrink_fault
