// The member feed on its own: set-up, loading the member file into records,
// the text routines, the trading-date check and sending one record per step.
#include "member_feed/deal_xyhg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host_link/module_state.h"
#include "host_link/wire.h"
#include "platform/test_hooks.h"
#include "stand_ins/korvex/decoder.h"
#include "tests/support/module_fixture.h"
#include "tests/support/sent_messages.h"
#include "tests/support/temp_dir.h"
#include "tests/support/timer_calls.h"

// Reads the feed's private state for assertions.
class CDealXyhgProbe {
 public:
  // Lists the keys in the order in which the feed holds them, so a single comparison covers
  // sorting, merged duplicates and skipped records.
  static std::vector<std::string> Keys(const CDealXyhg& f) {
    std::vector<std::string> v;
    for (const MemberRecord* p = f.m_MemberRecords.Begin();
         p != f.m_MemberRecords.End(); ++p)
      v.push_back(p->Key());
    return v;
  }
  // Searches by the full key and not by szAgencyNo, since records with different keys can share
  // that number. The pointer leads into the feed's own storage, so use it before the feed loads
  // again or is destroyed.
  static const BondMemberInfo* Record(const CDealXyhg& f,
                                      const std::string& strKey) {
    for (const MemberRecord* p = f.m_MemberRecords.Begin();
         p != f.m_MemberRecords.End(); ++p)
      if (p->Key() == strKey) return &p->stInfo;
    return nullptr;
  }
  // The position counts from one and names the next record to send: it is 1 after a load, and 2
  // once the first of several records has been taken.
  static uint32_t SendPos(const CDealXyhg& f) { return f.m_nSendPos; }
  static std::string Path(const CDealXyhg& f) { return f.m_szFilePath; }
};

namespace {

using tavrink_test::Line;
using tavrink_test::ModuleTest;
using tavrink_test::Recorder;
using tavrink_test::TakeLines;
using tavrink_test::WriteFile;

std::string Fixture(const std::string& strName) {
  return std::string(TAVRINK_FIXTURES) + "/member/" + strName;
}

// n copies of a text (GBK literals in this file).
std::string Repeat(const std::string& s, int n) {
  // The count is of copies, not bytes: 19 copies of a two-byte GBK character add 38 bytes to an
  // expected name.
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

class XyhgTest : public ModuleTest {
 protected:
  // The path has to be configured before the feed is constructed, because the constructor is what
  // reads it. The feed comes back neither initialised nor loaded, so a test can choose which of
  // these steps to run or make fail.
  std::unique_ptr<CDealXyhg> Feed(const std::string& strPath) {
    HostConfig().Set(kFileSection, kMemberFileKey, strPath);
    return std::unique_ptr<CDealXyhg>(new CDealXyhg(&HostConfig()));
  }
  // A feed set up and loaded from a fixture, with the log cleared.
  std::unique_ptr<CDealXyhg> Loaded(const std::string& strFixture) {
    std::unique_ptr<CDealXyhg> pFeed = Feed(Fixture(strFixture));
    // The checks are EXPECT and not ASSERT because a fatal assertion cannot be used in a function
    // that returns a value. After a failure the feed is still returned and the test runs on.
    EXPECT_EQ(0, pFeed->Init());
    EXPECT_EQ(0, pFeed->PrepareXyhgLend());
    Recorder::Clear();
    return pFeed;
  }

  // The messages sent since the last call, decoded; clears the record.
  static std::vector<korvex::DecodedMessage> TakeSent() {
    // Besides decoding, this checks the envelope of each message: the length passed must match the
    // bytes received, and the last three arguments must be 0, 0 and 1. A test that takes messages
    // through here therefore covers the send call's arguments too.
    std::vector<korvex::DecodedMessage> v;
    for (const auto& m : Recorder::Sent()) {
      const korvex::DecodedMessage msg = tavrink_test::DecodeSent(m);
      EXPECT_EQ(m.iLength, static_cast<int>(m.strBytes.size()));
      EXPECT_EQ(std::vector<int>({0, 0, 1}),
                std::vector<int>({m.iArg3, m.iArg4, m.iArg5}));
      v.push_back(msg);
    }
    // The record is cleared after the loop, which reads its entries by reference. A later call
    // then sees just the messages sent in between.
    Recorder::Sent().clear();
    return v;
  }
  // The agency numbers of the messages sent since the last call.
  static std::vector<std::string> TakeSentNumbers() {
    // The agency number is the first packed field. A message without fields gives a marker text,
    // so it shows up as a plain mismatch instead of an access past the end of an empty vector.
    std::vector<std::string> v;
    for (const auto& msg : TakeSent())
      v.push_back(msg.stPack.vecFields.empty()
                      ? "<no fields>"
                      : msg.stPack.vecFields[0].strValue);
    return v;
  }

  // Collects the result of each step: 0 while the pass has records left, 1 when it is through. The
  // call that takes the last record already returns 1, so three records give 0, 0, 1.
  static std::vector<int> Steps(CDealXyhg& feed, int n) {
    std::vector<int> v;
    for (int i = 0; i < n; ++i) v.push_back(feed.DealTimeCall());
    return v;
  }
};

// ---- Set-up and destruction ----------------------------------------------

TEST_F(XyhgTest, EmptyPathIsReadyButNeverLoads) {
  std::unique_ptr<CDealXyhg> pFeed = Feed("");
  EXPECT_EQ(0, pFeed->Init());
  EXPECT_EQ(std::vector<Line>({{2, "[CDealXyhg::Init] 文件不存在!"}}),
            TakeLines());
  // Loading is tried twice to show that the refusal and its line come back on each attempt. Init
  // reported success, so the load's own result is what tells a caller that there are no records.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(-1, pFeed->PrepareXyhgLend());
    EXPECT_EQ(
        std::vector<Line>({{2, "[CDealXyhg::PrepareXyhgLend] 入参为空!"}}),
        TakeLines());
  }
}

TEST_F(XyhgTest, WithoutConfigurationThePathIsEmpty) {
  CDealXyhg feed(nullptr);
  EXPECT_EQ("", CDealXyhgProbe::Path(feed));
  // A feed without configuration answers 1, the same result as a finished pass, and explains
  // itself in the log.
  EXPECT_EQ(1, feed.DealTimeCall());
  EXPECT_EQ(std::vector<Line>({{8, "[CDealXyhg::DealTimeCall] 入参为空!"}}),
            TakeLines());
}

TEST_F(XyhgTest, ConfiguredPathIsCutTo1023Characters) {
  HostConfig().SetNull(kFileSection, kMemberFileKey);
  EXPECT_EQ("", CDealXyhgProbe::Path(CDealXyhg(&HostConfig())));
  // The path is already in place after construction, so neither of these feeds needs Init. The
  // 1500 characters go in without an error, and just the first 1023 are kept.
  std::unique_ptr<CDealXyhg> pFeed = Feed(std::string(1500, 'p'));
  EXPECT_EQ(std::string(1023, 'p'), CDealXyhgProbe::Path(*pFeed));
}

TEST_F(XyhgTest, InitStopsAtItsFirstFailure) {
  const tavrink_test::TempDir dir("xyhg");
  const std::string strMissing = dir.Path("no.xml");
  // The first two rows use a good file, so the injected fault is the one thing that can fail. The
  // last row has no fault and a path in a fresh folder where no such file was written.
  struct {
    int iFault;
    std::string strPath;
    int iResult;
    Line line;
  } cases[] = {
      {KORVEX_FAULT_NO_PACKER,
       Fixture("order.xml"),
       -1,
       {8, "[CDealXyhg::Init] 创建打包器失败!"}},
      {KORVEX_FAULT_NO_MESSAGE,
       Fixture("order.xml"),
       -2,
       {8, "[CDealXyhg::Init] 创建ESB包失败!"}},
      {KORVEX_FAULT_NONE,
       strMissing,
       -4,
       {4, "[CDealXyhg::Init]当前路径下" + strMissing + "文件不存在,请检查!"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.iResult);
    // The feed lives in the inner scope so that its destructor has run before the second count. An
    // object that a partly failed Init leaves behind would raise that count.
    const int nLiveBefore = KorvexLiveObjects();
    {
      std::unique_ptr<CDealXyhg> pFeed = Feed(c.strPath);
      KorvexSetFault(c.iFault);
      EXPECT_EQ(c.iResult, pFeed->Init());
      KorvexSetFault(KORVEX_FAULT_NONE);
      // Exactly one line is expected for each case, which shows that Init returns at the failure
      // and does not go on to report on later steps.
      EXPECT_EQ(std::vector<Line>({c.line}), TakeLines());
    }
    EXPECT_EQ(nLiveBefore, KorvexLiveObjects()) << "objects left behind";
  }
}

TEST_F(XyhgTest, SecondInitMakesOnlyTheMissingObjects) {
  const int nLiveBefore = KorvexLiveObjects();
  std::unique_ptr<CDealXyhg> pFeed = Feed(Fixture("order.xml"));
  // The first Init makes the packer and then fails on the message, which leaves one live object.
  // The second adds the message for a total of two, and the third adds nothing. An Init that made
  // its packer anew would lose the first one or drive the count higher.
  KorvexSetFault(KORVEX_FAULT_NO_MESSAGE);
  EXPECT_EQ(-2, pFeed->Init());
  EXPECT_EQ(nLiveBefore + 1, KorvexLiveObjects());
  KorvexSetFault(KORVEX_FAULT_NONE);
  EXPECT_EQ(0, pFeed->Init());
  EXPECT_EQ(nLiveBefore + 2, KorvexLiveObjects());
  EXPECT_EQ(0, pFeed->Init());
  EXPECT_EQ(nLiveBefore + 2, KorvexLiveObjects());
  // After a send the packer still holds its buffer; the feed frees it.
  ASSERT_EQ(0, pFeed->PrepareXyhgLend());
  EXPECT_EQ(0, pFeed->DealTimeCall());
  pFeed.reset();
  EXPECT_EQ(nLiveBefore, KorvexLiveObjects());
}

TEST_F(XyhgTest, InitResolvesTheDateTemplateOnce) {
  const tavrink_test::TempDir dir("xyhg");
  const std::string& strDir = dir.Path();
  WriteFile(strDir + "/m20201105.xml",
            "<L><Member><MemberID>1</MemberID></Member></L>");
  std::unique_ptr<CDealXyhg> pFeed = Feed(strDir + "/mYYYYMMDD.xml");
  EXPECT_EQ(0, pFeed->Init());
  // Init writes the resolved name over the template in the stored path. No placeholder is left for
  // a later date to fill, so the load after the date change still opens the file of the 5th, the
  // only one written here.
  EXPECT_EQ(strDir + "/m20201105.xml", CDealXyhgProbe::Path(*pFeed));
  // Later days load the file of the set-up day.
  PlatformSetTestDate(2020, 11, 6);
  EXPECT_EQ(0, pFeed->PrepareXyhgLend());
  EXPECT_EQ(std::vector<std::string>({"1"}), CDealXyhgProbe::Keys(*pFeed));
}

// ---- Loading -------------------------------------------------------------

TEST_F(XyhgTest, RecordsAreHeldInIdentifierOrder) {
  std::unique_ptr<CDealXyhg> pFeed = Loaded("order.xml");
  // The order is that of text, not of numbers: "10" comes before "2" because the first characters
  // are compared first.
  EXPECT_EQ(std::vector<std::string>({"10", "2", "9"}),
            CDealXyhgProbe::Keys(*pFeed));
  EXPECT_TRUE(TakeLines().empty());
}

TEST_F(XyhgTest, WalkStartsAtTheFirstMemberAndTakesEveryLaterElement) {
  std::unique_ptr<CDealXyhg> pFeed = Loaded("walk.xml");
  // Info comes before the first Member; Other counts as one. Skipped: no
  // MemberID, spaces only (plain or as references), an empty MemberID, one
  // whose content opens with a comment, one nested deeper. The second M1
  // changes nothing.
  EXPECT_EQ(std::vector<std::string>({"E1", "M1", "M2", "O1"}),
            CDealXyhgProbe::Keys(*pFeed));
  struct {
    const char* pKey;
    std::string strName, strShort;
  } expected[] = {
      {"E1", "", ""},  // content opening with an element; empty element
      {"M1", "甲银行", "甲"},
      {"M2", "乙银行", ""},  // first of each name counts; no short name
      {"O1", "", ""},
  };
  for (const auto& e : expected) {
    const BondMemberInfo* pInfo = CDealXyhgProbe::Record(*pFeed, e.pKey);
    // The assertion is fatal because the lines below read through the pointer; a missing record
    // then ends the test with its key shown instead of a crash.
    ASSERT_NE(nullptr, pInfo) << e.pKey;
    EXPECT_STREQ(e.pKey, pInfo->szAgencyNo);
    EXPECT_EQ(e.strName, pInfo->szAgencyName) << e.pKey;
    EXPECT_EQ(e.strShort, pInfo->szShortName) << e.pKey;
  }
}

TEST_F(XyhgTest, IdentifiersKeyBy31BytesAndRecordSix) {
  std::unique_ptr<CDealXyhg> pFeed = Loaded("ids.xml");
  // Unsigned byte order: a prefix first, capitals before small letters,
  // bytes above 0x7F last. The two 40-character identifiers share their
  // first 31 bytes: one record. Spaces written as references are trimmed.
  const std::string strLong = "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234";
  // The long key is 26 letters and 5 digits, 31 bytes in all. In the last key the digit stands in
  // a literal of its own, because a hexadecimal escape takes in every hex digit that follows and
  // would swallow the "1".
  EXPECT_EQ(
      std::vector<std::string>({"12", "1234567", "1234568", "A1", strLong, "a1",
                                "\xc3\xa9"
                                "1"}),
      CDealXyhgProbe::Keys(*pFeed));
  struct {
    std::string strKey;
    const char* pAgencyNo;
  } expected[] = {
      {"1234567", "123456"},
      {"1234568", "123456"},
      {strLong, "ABCDEF"},
      {"a1", "a1"},
      {"12", "12"},
      {"\xc3\xa9"
       "1",
       "\xc3\xa9"
       "1"},  // not converted
  };
  // The key tells records apart while the stored number is cut to six bytes. So 1234567 and
  // 1234568 remain two records that both carry 123456, and the lookup has to go by key.
  for (const auto& e : expected) {
    const BondMemberInfo* pInfo = CDealXyhgProbe::Record(*pFeed, e.strKey);
    ASSERT_NE(nullptr, pInfo) << e.strKey;
    EXPECT_STREQ(e.pAgencyNo, pInfo->szAgencyNo);
  }
}

TEST_F(XyhgTest, NamesAreConvertedTrimmedAndCutToTheirFields) {
  std::unique_ptr<CDealXyhg> pFeed = Loaded("names.xml");
  // The cut to 127 bytes applies to the UTF-8 text: for N2, 2 + 41 × 3 is 125 bytes and one more
  // character would end at 128. N3 is bounded after conversion to GBK instead, where its name
  // takes 1 + 49 × 2 = 99 bytes and its short name 1 + 19 × 2 = 39.
  struct {
    const char* pKey;
    std::string strName, strShort;
  } expected[] = {
      // Inner whitespace runs become one space; a trailing space written
      // as a reference is trimmed.
      {"N1", "中国 工商银行 股份有限公司", "工行"},
      // The name's 127-byte cut would split its last character: the cut
      // falls before it. A character reference is decoded.
      {"N2", "AB" + Repeat("银", 41), "银行"},
      // Too long for the field: cut without half a character.
      {"N3", "x" + Repeat("α", 49), "A" + Repeat("银", 19)},
      // The cut leaves no trailing space. A character GBK lacks becomes
      // '?', one above U+FFFF a '?' for each of its two UTF-16 units.
      {"N4", "泰?文??", std::string(39, 'S')},
  };
  for (const auto& e : expected) {
    const BondMemberInfo* pInfo = CDealXyhgProbe::Record(*pFeed, e.pKey);
    ASSERT_NE(nullptr, pInfo) << e.pKey;
    EXPECT_EQ(e.strName, pInfo->szAgencyName) << e.pKey;
    EXPECT_EQ(e.strShort, pInfo->szShortName) << e.pKey;
    // The last byte of each field must be zero, so that a name cut to fit still ends inside its
    // own field.
    EXPECT_EQ(0, pInfo->szAgencyName[sizeof(pInfo->szAgencyName) - 1]);
    EXPECT_EQ(0, pInfo->szShortName[sizeof(pInfo->szShortName) - 1]);
  }
}

TEST_F(XyhgTest, FilesThatDoNotLoadFailWithTheirLines) {
  // An absent, an empty and a malformed file share one result and one line, while a document
  // without a root has a line of its own. A root without any Member is a successful load of zero
  // records and logs nothing.
  struct {
    const char* pFixture;
    int iResult;
    std::vector<Line> lines;
  } cases[] = {
      {"absent.xml", -1, {{2, "[CDealXyhg::PrepareXyhgLend] 加载文件失败!"}}},
      {"empty.xml", -1, {{2, "[CDealXyhg::PrepareXyhgLend] 加载文件失败!"}}},
      {"malformed.xml",
       -1,
       {{2, "[CDealXyhg::PrepareXyhgLend] 加载文件失败!"}}},
      {"no_root.xml", -1, {{2, "[CDealXyhg::PrepareXyhgLend] 根元素为空!"}}},
      {"no_member.xml", 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pFixture);
    // Init is left out on purpose: loading needs the path, not the messaging objects, and these
    // names hold no date template to resolve.
    std::unique_ptr<CDealXyhg> pFeed = Feed(Fixture(c.pFixture));
    EXPECT_EQ(c.iResult, pFeed->PrepareXyhgLend());
    EXPECT_EQ(c.lines, TakeLines());
    EXPECT_TRUE(CDealXyhgProbe::Keys(*pFeed).empty());
  }
}

TEST_F(XyhgTest, AFailedReloadLeavesNoOldRecord) {
  const tavrink_test::TempDir dir("xyhg");
  const std::string& strDir = dir.Path();
  const std::string strPath = strDir + "/m.xml";
  WriteFile(strPath,
            "<L><Member><MemberID>1</MemberID></Member>"
            "<Member><MemberID>2</MemberID></Member></L>");
  std::unique_ptr<CDealXyhg> pFeed = Feed(strPath);
  ASSERT_EQ(0, pFeed->Init());
  ASSERT_EQ(0, pFeed->PrepareXyhgLend());
  EXPECT_EQ(0, pFeed->DealTimeCall());
  // The file is cut off inside an element, so parsing fails. By then the feed holds two records
  // and stands at the second, and the reload must drop both the records and the position.
  WriteFile(strPath, "<L><Member>");
  EXPECT_EQ(-1, pFeed->PrepareXyhgLend());
  EXPECT_TRUE(CDealXyhgProbe::Keys(*pFeed).empty());
  EXPECT_EQ(1u, CDealXyhgProbe::SendPos(*pFeed));
  // Takes away the message of the step before the reload, so that the last check sees what the
  // step after it sends, which is nothing.
  TakeSent();
  EXPECT_EQ(1, pFeed->DealTimeCall());
  EXPECT_TRUE(TakeSent().empty());
}

// ---- Text routines -------------------------------------------------------

TEST_F(XyhgTest, TrimDropsOnlySpacesAndWritesNoTerminator) {
  CDealXyhg feed(nullptr);
  struct {
    const char* pSrc;
    const char* pDst;  // of a destination filled with '#' first
  } cases[] = {
      {"  ab  ", "ab######"},    {"a b", "a b#####"},
      {"\tab\t ", "\tab\t####"},  // tabs stay
      {"    ", "########"},       // untouched
      {"", "########"},
  };
  for (const auto& c : cases) {
    // The filler shows exactly which bytes Trim writes. The ninth byte is the array's own
    // terminator, which lets the string comparison end although Trim adds none. A source of spaces
    // alone leaves the destination as it was, so a caller that wants an empty result must clear
    // the buffer first.
    char dst[9] = "########";
    feed.Trim(c.pSrc, dst);
    EXPECT_STREQ(c.pDst, dst) << '"' << c.pSrc << '"';
  }
  EXPECT_TRUE(TakeLines().empty());
  char dst[4] = {0};
  feed.Trim(nullptr, dst);
  feed.Trim("a", nullptr);
  EXPECT_EQ(std::vector<Line>(2, {8, "[CDealXyhg::Trim] 入参为空!"}),
            TakeLines());
}

TEST_F(XyhgTest, Utf8ToAnsiWritesGbkIntoTheFeedBuffer) {
  CDealXyhg feed(nullptr);
  // Utf8ToAnsi is given no size, so the destination has to be as large as the feed's own text
  // buffer.
  char dst[XYHG_TEXT_BUFFER];
  // The filler makes the comparison below depend on a terminator written by the conversion.
  memset(dst, '#', sizeof(dst));
  // The u8 prefix keeps this literal in UTF-8 while the expected one is in GBK. They look alike in
  // the source but differ in their bytes.
  EXPECT_EQ(0, feed.Utf8ToAnsi(u8"国债 01", dst));
  EXPECT_STREQ("国债 01", dst);
  EXPECT_TRUE(TakeLines().empty());
  EXPECT_EQ(-1, feed.Utf8ToAnsi(nullptr, dst));
  EXPECT_EQ(-1, feed.Utf8ToAnsi("a", nullptr));
  EXPECT_EQ(std::vector<Line>(2, {4, "[CDealXyhg::Utf8ToAnsi]入参为空！"}),
            TakeLines());
}

// ---- Trading-date check --------------------------------------------------

TEST_F(XyhgTest, CheckInitDateComparesTheFileNameDate) {
  // The file date is the eight characters before the last four of the name. In bondmbrinfo.xml
  // that is "dmbrinfo", which shows that the characters need not be digits. Without a separator,
  // or with too short a name, the file date is empty. The trading date counts up to its eighth
  // character, so "20201120-extra" still matches.
  struct {
    const char* pPath;
    const char* pTradeDate;  // null: key absent
    int iResult;
    const char* pFileDate;  // as logged when they differ
  } cases[] = {
      {"C:\\data\\bondmbrinfo20201120.xml", "20201120", 0, ""},
      {"C:\\data\\bondmbrinfo20201120.xml", "20201123", 1, "20201120"},
      {"C:\\data\\bondmbrinfo20201120.xml", "20201120-extra", 0, ""},
      {"C:\\data\\bondmbrinfo20201120.xml", nullptr, 1, "20201120"},
      // The name begins after the last separator, whichever it is.
      {"/data/bondmbrinfo20201120.xml", "20201120", 0, ""},
      {"C:/data/bondmbrinfo20201120.xml", "20201123", 1, "20201120"},
      {"C:\\data/in/bondmbrinfo20201120.xml", "20201120", 0, ""},
      {"/data/in\\bondmbrinfo20201120.xml", "20201120", 0, ""},
      {"bondmbrinfo20201120.xml", "20201120", 1, ""},
      {"bondmbrinfo20201120.xml", nullptr, 0, ""},
      // 12 characters from the separator on are too few for a date, also
      // when the text from an earlier separator is long enough.
      {"C:\\1234567.xml", "", 0, ""},
      {"C:\\1234567.xml", "1234567.", 1, ""},
      {"C:\\21234567.xml", "21234567", 0, ""},
      {"/21234567.xml", "21234567", 0, ""},
      {"C:\\bondmbrinfo20201120/a.xml", "", 0, ""},
      {"C:\\bondmbrinfo20201120/a.xml", "201120/a", 1, ""},
      {"/bondmbrinfo20201120\\a.xml", "201120\\a", 1, ""},
      {"C:\\data\\bondmbrinfo.xml", "20201120", 1, "dmbrinfo"},
      {"C:\\data\\bondmbrinfo20201120.xml", "2020112", 1, "20201120"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pPath) + " / " +
                 (c.pTradeDate ? c.pTradeDate : "(absent)"));
    // The configuration outlives each round, so a row without a trading date must erase the value
    // that the previous row set.
    if (c.pTradeDate)
      HostConfig().Set(kInitDateSection, kTradingDateKey, c.pTradeDate);
    else
      HostConfig().Erase(kInitDateSection, kTradingDateKey);
    std::unique_ptr<CDealXyhg> pFeed = Feed(c.pPath);
    EXPECT_EQ(c.iResult, pFeed->CheckInitDate());
    std::vector<Line> lines;
    if (c.iResult == 1) {
      // An absent trading date is treated as an empty one. It differs from a file date of 20201120
      // but equals the empty date of a path without a separator, which is why that row passes
      // without a line.
      std::string strTrade = c.pTradeDate ? c.pTradeDate : "";
      lines.emplace_back(4, "债券市场交易商信息" + std::string(c.pPath) +
                                "时间：" + c.pFileDate + " 系统交易时间：" +
                                strTrade.substr(0, 8) +
                                "，时间不匹配不进行转代码！");
    }
    EXPECT_EQ(lines, TakeLines());
  }
}

TEST_F(XyhgTest, CheckInitDateWithoutPathPasses) {
  std::unique_ptr<CDealXyhg> pFeed = Feed("");
  HostConfig().Set(kInitDateSection, kTradingDateKey, "20201120");
  // A trading date is set, yet with no path there is nothing to compare: the check lets the pass
  // go on and leaves a line at level 2.
  EXPECT_EQ(0, pFeed->CheckInitDate());
  EXPECT_EQ(std::vector<Line>(
                {{2, "[CDealXyhg::CheckInitDate] 交易商文件没有配置！!"}}),
            TakeLines());
}

// ---- Sending -------------------------------------------------------------

TEST_F(XyhgTest, APassSendsEveryRecordInKeyOrderAsAMemberMessage) {
  std::unique_ptr<CDealXyhg> pFeed = Loaded("order.xml");
  // Three calls send three records, and the third returns 1 together with its send. No extra call
  // is spent on finding the end of the list.
  EXPECT_EQ(std::vector<int>({0, 0, 1}), Steps(*pFeed, 3));
  const std::vector<korvex::DecodedMessage> sent = TakeSent();
  ASSERT_EQ(3u, sent.size());
  const char* kValues[3][3] = {{"10", "第十银行", "十号"},
                               {"2", "第二银行", "二号"},
                               {"9", "第九银行", "九号"}};
  for (size_t i = 0; i < sent.size(); ++i) {
    const korvex::DecodedMessage& msg = sent[i];
    EXPECT_EQ(0, msg.iKind);
    EXPECT_EQ(MEMBER_FUNCTION_NO, msg.iFunctionNo);
    ASSERT_TRUE(msg.bHasPack);
    ASSERT_EQ(3u, msg.stPack.vecFields.size());
    for (size_t f = 0; f < 3; ++f) {
      const korvex::PackField& field = msg.stPack.vecFields[f];
      // Name, type, width and scale are compared with the declared record layout instead of
      // literals, so the test follows a change to the declaration but still catches a packer that
      // departs from it.
      const WireField& declared = kMemberRecord.fields[f];
      EXPECT_EQ(declared.pName, field.strName);
      EXPECT_EQ(declared.cType, field.cType);
      EXPECT_EQ(declared.iWidth, field.iWidth);
      EXPECT_EQ(declared.iScale, field.iScale);
      EXPECT_EQ(kValues[i][f], field.strValue);
    }
  }
  EXPECT_TRUE(TakeLines().empty());
  // The next call begins the next pass at the first record.
  EXPECT_EQ(0, pFeed->DealTimeCall());
  EXPECT_EQ(std::vector<std::string>({"10"}), TakeSentNumbers());
}

TEST_F(XyhgTest, EmptyFieldsAreSentAsEmptyStrings) {
  std::unique_ptr<CDealXyhg> pFeed = Loaded("walk.xml");
  // E1 sorts first in this file and has neither name, so one step is enough. All three fields must
  // still be present, since the receiver would otherwise get a record of another shape.
  EXPECT_EQ(0, pFeed->DealTimeCall());
  const std::vector<korvex::DecodedMessage> sent = TakeSent();
  ASSERT_EQ(1u, sent.size());
  ASSERT_EQ(3u, sent[0].stPack.vecFields.size());
  EXPECT_EQ("E1", sent[0].stPack.vecFields[0].strValue);
  EXPECT_EQ("", sent[0].stPack.vecFields[1].strValue);
  EXPECT_EQ("", sent[0].stPack.vecFields[2].strValue);
}

TEST_F(XyhgTest, ShortListsEndTheirPassAtOnce) {
  std::unique_ptr<CDealXyhg> pEmpty = Loaded("no_member.xml");
  // With no records each step is a whole pass: it returns 1 at once and sends nothing.
  EXPECT_EQ(std::vector<int>({1, 1}), Steps(*pEmpty, 2));
  EXPECT_TRUE(TakeSent().empty());

  const tavrink_test::TempDir dir("xyhg");
  const std::string& strDir = dir.Path();
  WriteFile(strDir + "/one.xml",
            "<L><Member><MemberID>7</MemberID></Member></L>");
  std::unique_ptr<CDealXyhg> pOne = Feed(strDir + "/one.xml");
  ASSERT_EQ(0, pOne->Init());
  ASSERT_EQ(0, pOne->PrepareXyhgLend());
  // With one record each step both sends it and ends the pass, so two steps send "7" twice.
  EXPECT_EQ(std::vector<int>({1, 1}), Steps(*pOne, 2));
  EXPECT_EQ(std::vector<std::string>({"7", "7"}), TakeSentNumbers());
}

TEST_F(XyhgTest, ANewLoadDropsThePassUnderWay) {
  const tavrink_test::TempDir dir("xyhg");
  const std::string& strDir = dir.Path();
  const std::string strPath = strDir + "/m.xml";
  WriteFile(strPath,
            "<L><Member><MemberID>1</MemberID></Member><Member><MemberID>2"
            "</MemberID></Member><Member><MemberID>3</MemberID></Member></L>");
  std::unique_ptr<CDealXyhg> pFeed = Feed(strPath);
  ASSERT_EQ(0, pFeed->Init());
  ASSERT_EQ(0, pFeed->PrepareXyhgLend());
  EXPECT_EQ(0, pFeed->DealTimeCall());
  WriteFile(strPath,
            "<L><Member><MemberID>8</MemberID></Member><Member><MemberID>9"
            "</MemberID></Member></L>");
  // At this point the feed stands at its second record. Had the position outlived the load, the
  // next step would send "9" and skip "8".
  ASSERT_EQ(0, pFeed->PrepareXyhgLend());
  EXPECT_EQ(std::vector<int>({0, 1}), Steps(*pFeed, 2));
  EXPECT_EQ(std::vector<std::string>({"1", "8", "9"}), TakeSentNumbers());
}

// Each failure of one record's send: its own line (if any), then the step's
// line with the code; the record is taken and the pass goes on.
TEST_F(XyhgTest, FailedSendsAreLoggedWithTheirCodeAndSkipped) {
  struct {
    int iFault;  // KORVEX_FAULT_NONE: no send callback instead
    int iCode;
    const char* pLine;  // SendJysInfo's own line, or null
  } cases[] = {
      {KORVEX_FAULT_PACK_SIZE_ZERO, -1,
       "[CDealXyhg::SendJysInfo] GetPackBuf失败!"},
      {KORVEX_FAULT_PACK_NO_BUFFER, -1,
       "[CDealXyhg::SendJysInfo] GetPackBuf失败!"},
      {KORVEX_FAULT_MESSAGE_LEN_ZERO, -2,
       "[CDealXyhg::SendJysInfo] GetESBBuffer失败!"},
      {KORVEX_FAULT_MESSAGE_NO_BUFFER, -2,
       "[CDealXyhg::SendJysInfo] GetESBBuffer失败!"},
      {KORVEX_FAULT_NO_FIELD, -2, "[CDealXyhg::SendJysInfo] GetESBBuffer失败!"},
      {KORVEX_FAULT_NONE, -3, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.iFault);
    // Each case gets a feed of its own, so the position and the messaging objects carry nothing
    // over from the fault before.
    std::unique_ptr<CDealXyhg> pFeed = Loaded("order.xml");
    // The fault strikes the second of three records only.
    EXPECT_EQ(0, pFeed->DealTimeCall());
    EXPECT_EQ(std::vector<std::string>({"10"}), TakeSentNumbers());
    if (c.iFault != KORVEX_FAULT_NONE)
      KorvexSetFault(c.iFault);
    else
      CallbackRegister(CALLBACK_TYPE_SEND, nullptr);
    // The failed step returns 0, as a successful one would with a record still to come. The
    // failure can be seen in the log but not in the result.
    EXPECT_EQ(0, pFeed->DealTimeCall());
    KorvexSetFault(KORVEX_FAULT_NONE);
    // Registered again whichever way the case failed, because the third step has to reach the
    // recorder and the next case relies on it as well.
    CallbackRegister(CALLBACK_TYPE_SEND,
                     reinterpret_cast<void*>(&Recorder::OnSend));
    std::vector<Line> lines;
    if (c.pLine) lines.emplace_back(8, c.pLine);
    lines.emplace_back(8,
                       "[CDealXyhg::DealTimeCall] SendJysInfo 失败!, "
                       "返回错误码：" +
                           std::to_string(c.iCode));
    EXPECT_EQ(lines, TakeLines());
    // The pass ends with "9": the failed record "2" is not sent again in this pass and does not
    // hold up the one behind it.
    EXPECT_EQ(1, pFeed->DealTimeCall());
    EXPECT_EQ(std::vector<std::string>({"9"}), TakeSentNumbers());
    EXPECT_TRUE(TakeLines().empty());
  }
}

TEST_F(XyhgTest, WithoutMessagingObjectsEveryStepFailsAndAdvances) {
  // Packing comes before sending, so a missing packer is reported by both steps. With just the
  // message missing, packing works and the send alone complains. Both cases end with code -1.
  struct {
    int iFault;
    std::vector<Line> perStep;
  } cases[] = {
      {KORVEX_FAULT_NO_PACKER,
       {{8, "[CDealXyhg::PackJysInfo]入参为空！"},
        {8, "[CDealXyhg::SendJysInfo]指针m_IF2PackerV2或m_pESBMessge为空!"},
        {8, "[CDealXyhg::DealTimeCall] SendJysInfo 失败!, 返回错误码：-1"}}},
      {KORVEX_FAULT_NO_MESSAGE,
       {{8, "[CDealXyhg::SendJysInfo]指针m_IF2PackerV2或m_pESBMessge为空!"},
        {8, "[CDealXyhg::DealTimeCall] SendJysInfo 失败!, 返回错误码：-1"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.iFault);
    std::unique_ptr<CDealXyhg> pFeed = Feed(Fixture("order.xml"));
    KorvexSetFault(c.iFault);
    // The failed Init is ignored here and the feed is used all the same. The load below succeeds
    // because it does not depend on the messaging objects.
    EXPECT_NE(0, pFeed->Init());
    KorvexSetFault(KORVEX_FAULT_NONE);
    ASSERT_EQ(0, pFeed->PrepareXyhgLend());
    TakeLines();
    // The position moves on although nothing can be sent, so the pass still ends at the third
    // record and a caller that waits for 1 is not held forever.
    for (int iExpected : {0, 0, 1}) {
      EXPECT_EQ(iExpected, pFeed->DealTimeCall());
      EXPECT_EQ(c.perStep, TakeLines());
    }
    EXPECT_TRUE(TakeSent().empty());
  }
}

// A path with a backslash, which the check takes as the last separator:
// the file "in\\bondmbrinfo..." on POSIX, the file bondmbrinfo... in the
// folder "in" on Windows. The folder exists on both, so that the same test
// runs on each.
TEST_F(XyhgTest, DateMismatchHoldsThePassWhereItStands) {
  const tavrink_test::TempDir dir("xyhg");
  const std::string& strDir = dir.Path();
  std::filesystem::create_directories(strDir + "/in");
  const std::string strPath = strDir + "/in\\bondmbrinfo20201120.xml";
  WriteFile(strPath,
            "<L><Member><MemberID>1</MemberID></Member><Member><MemberID>2"
            "</MemberID></Member><Member><MemberID>3</MemberID></Member></L>");
  std::unique_ptr<CDealXyhg> pFeed = Feed(strPath);
  ASSERT_EQ(0, pFeed->Init());
  ASSERT_EQ(0, pFeed->PrepareXyhgLend());
  HostConfig().Set(kInitDateSection, kTradingDateKey, "20201123");

  // Switched off: files of any date are sent and the date is not looked up.
  HostConfig().vecLookups.clear();
  EXPECT_EQ(0, pFeed->DealTimeCall());
  // The switch is the one key looked up in this step. The list was cleared just before, so a
  // lookup of the trading date would appear here as a second entry.
  EXPECT_EQ(std::vector<std::string>({"init_date/check_init_date"}),
            HostConfig().vecLookups);
  EXPECT_EQ(std::vector<std::string>({"1"}), TakeSentNumbers());

  // Turned on while the pass is under way: the switch is read again by the step itself, so the
  // change takes effect without a new Init or load.
  HostConfig().SetInt(kInitDateSection, kCheckDateKey, 1);
  // The check logs the two dates first, then the step adds its own line with the path.
  const std::vector<Line> held = {
      {4,
       "债券市场交易商信息" + strPath +
           "时间：20201120 系统交易时间：20201123，时间不匹配不进行转代码！"},
      {8, "[CDealXyhg::DealTimeCall]校验" + strPath + "文件日期失败,请检查!"}};
  for (int i = 0; i < 2; ++i) {
    // A held step returns 1, the same as a finished pass, so the result alone does not tell the
    // two apart. The log and the unchanged position do.
    EXPECT_EQ(1, pFeed->DealTimeCall());
    EXPECT_EQ(held, TakeLines());
  }
  EXPECT_TRUE(TakeSent().empty());
  // Record "1" has gone out and "2" is next; the two held calls have not moved the position.
  EXPECT_EQ(2u, CDealXyhgProbe::SendPos(*pFeed));

  HostConfig().Set(kInitDateSection, kTradingDateKey, "20201120");
  // Once the dates agree the pass goes on at record "2" and ends with "3". Nothing is skipped or
  // sent twice because of the hold.
  EXPECT_EQ(std::vector<int>({0, 1}), Steps(*pFeed, 2));
  EXPECT_EQ(std::vector<std::string>({"2", "3"}), TakeSentNumbers());
  EXPECT_TRUE(TakeLines().empty());
}

}  // namespace
