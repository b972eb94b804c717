// What the host shows of a sent message: the record decoded by name, its
// GBK texts as UTF-8 with bad bytes kept visible, as JSON lines and as an
// aligned text table, and the run's summary.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "host/output/record_writer.h"
#include "host/output/report_values.h"
#include "host/output/text_table.h"
#include "host/pass/run_counts.h"
#include "host/records/record_view.h"
#include "host_link/messaging.h"
#include "host_link/wire.h"

namespace {

// A vector of pairs rather than a map, because the order given here is the order in which fields
// are declared, filled and later expected in the output.
typedef std::vector<std::pair<std::string, std::string>> Fields;

// A serialised message as a feed builds it, made with the messaging
// library: one pack of string fields under tag 8.
std::string MakeMessage(int iFunctionNo, const Fields& fields,
                        bool bWithPack = true) {
  IF2PackerV2* pPacker = NewPacker(33);
  ESBMessage* pMessage = NewESBMessage(0);
  // References are taken by hand, so each needs its release below.
  pPacker->AddReference();
  pMessage->AddReference();
  pPacker->OpenPack();
  for (const auto& field : fields)
    pPacker->DeclareField(field.first.c_str(), 'S', 255, 4);
  // Values carry no names: they match the declared fields by position, so both loops must run over
  // the fields in the same order.
  for (const auto& field : fields) pPacker->PutString(field.second.c_str());
  pPacker->ClosePack();
  pMessage->BeginMessage(0, iFunctionNo);
  // Without a pack the message still gets content, one byte under tag 5, so that what fails is the
  // lookup of the pack and not the decoding of the message.
  if (bWithPack)
    pMessage->GetFieldByTag(8)->PutBytes(pPacker->GetPackBuf(),
                                         pPacker->GetPackSize());
  else
    pMessage->GetFieldByTag(5)->PutBytes("x", 1);
  int nLength = 0;
  const char* pBuffer =
      static_cast<const char*>(pMessage->GetESBBuffer(&nLength));
  // Copied by length, since the message is binary, and before the message that supplied the buffer
  // is released.
  std::string strBytes(pBuffer, static_cast<size_t>(nLength));
  pPacker->FreePackBuf(pPacker->GetPackBuf());
  pPacker->ReleaseReference();
  pMessage->ReleaseReference();
  return strBytes;
}

// Callers pass temporaries that are gone before the view is read, so the tests rely on RecordView
// keeping its own copies.
RecordView View(const std::string& strBytes, uint64_t nSeq, uint64_t nPass) {
  return ViewMessage(strBytes.data(), strBytes.size(), nSeq, nPass);
}

// GBK bytes of 中文 and 张三.
const char kZhongWen[] = "\xd6\xd0\xce\xc4";
const char kZhangSan[] = "\xd5\xc5\xc8\xfd";

TEST(RecordJson, MemberRecordByName) {
  // Covers an empty value, which stays as an empty string instead of being dropped, and quotes,
  // which are escaped while the ampersand is left alone.
  const RecordView view =
      View(MakeMessage(MEMBER_FUNCTION_NO,
                       {{"agency_no", "100001"},
                        {"agency_name", std::string(kZhongWen) + " A&\"B\""},
                        {"short_name", ""}}),
           1, 2);
  EXPECT_EQ(
      "{\"seq\":1,\"pass\":2,\"function\":112236,\"kind\":0,\"list\":"
      "\"member\",\"fields\":{\"agency_no\":\"100001\",\"agency_name\":"
      "\"中文 A&\\\"B\\\"\",\"short_name\":\"\"}}",
      RecordJson(view));
}

TEST(RecordJson, BytesThatAreNotGbkAreShownAndNamed) {
  // A bad byte becomes a backslash, x and two hex digits; JSON doubles the backslash and the C++
  // literal doubles it again, hence four. In the third case 0x30 is below the GBK trail range,
  // which starts at 0x40, so only 0x81 is bad and "0" stays. That literal is split because "\x810"
  // would be read as a single escape.
  struct Case {
    std::string strValue;
    std::string strShown;  // as it stands in the JSON text
  } const kCases[] = {
      {std::string(kZhangSan) + "\xff", "张三\\\\xFF"},
      {"\xff\xff", "\\\\xFF\\\\xFF"},
      // A lead byte whose trail is no trail byte: shown, and the next
      // character survives.
      {std::string("\x81") + "0", "\\\\x810"},
      // A lead byte at the very end.
      {std::string("B") + "\xd6", "B\\\\xD6"},
  };
  for (const Case& c : kCases) {
    const RecordView view =
        View(MakeMessage(TRADER_FUNCTION_NO, {{"agency_no", "100001"},
                                              {"trader_id", "T1"},
                                              {"trader_name", c.strValue}}),
             4, 1);
    const std::string strJson = RecordJson(view);
    EXPECT_NE(std::string::npos,
              strJson.find("\"trader_name\":\"" + c.strShown + "\"}"))
        << strJson;
    // The field is named once, even for the value with two bad bytes.
    EXPECT_NE(std::string::npos,
              strJson.find(",\"invalid_gbk\":[\"trader_name\"]}"))
        << strJson;
  }
}

TEST(RecordJson, MessagesThatAreNotRecords) {
  // Not a message at all.
  const std::string strGarbage = "garbage";
  RecordView view = View(strGarbage, 3, 1);
  EXPECT_FALSE(view.bDecoded);
  const std::string strJson = RecordJson(view);
  // Only the start is compared: 7 is the byte count of "garbage", while the wording of the error
  // is left open and merely must not be empty.
  EXPECT_EQ(0u, strJson.find("{\"seq\":3,\"pass\":1,\"length\":7,\"error\":\""))
      << strJson;
  EXPECT_GT(view.strError.size(), 0u);
  // A message without a pack under tag 8.
  view = View(MakeMessage(INVESTOR_FUNCTION_NO, {{"a", "b"}}, false), 1, 0);
  EXPECT_FALSE(view.bDecoded);
  EXPECT_EQ("the message carries no pack", view.strError);
  // Pass 0 leaves the "pass" key out, as this view and the next one show.
  EXPECT_EQ(0u, RecordJson(view).find("{\"seq\":1,\"length\":"));
  // Another function number is shown without a list name.
  view = View(MakeMessage(999, {{"a", "b"}}), 1, 0);
  EXPECT_EQ("{\"seq\":1,\"function\":999,\"kind\":0,\"fields\":{\"a\":\"b\"}}",
            RecordJson(view));
}

// A run writes its lines itself, not through the JSON library: each line
// must be the one the library writes of the same values, whatever the
// texts hold (controls, quotes, backslashes, every kind of character, a
// field name twice, an error that is not UTF-8).
TEST(RecordJson, LinesAreTheJsonLibrarysOwn) {
  const std::string kTexts[] = {
      "",
      "plain",
      "\"quoted\" \\ back\\slash /",
      std::string("\x01\x08\t\n\x0b\x0c\r\x1b\x1f\x7f", 10),
      std::string(kZhongWen) + "\xff\x81",
      "\xa1\xa1\x80",  // a wide space; 0x80 alone
  };
  for (const std::string& strText : kTexts) {
    const RecordView views[] = {
        View(MakeMessage(INVESTOR_FUNCTION_NO,
                         {{"bond_investor_id", strText}, {"x", "1"}}),
             7, 3),
        View(MakeMessage(999, {{"a", strText}, {"a", "again"}}), 8, 0),
    };
    for (const RecordView& view : views) {
      const std::string strLine = RecordJson(view);
      EXPECT_EQ(JsonLine(Json::parse(strLine)), strLine);
    }
  }
  RecordView broken;
  broken.nSeq = 9;
  broken.nLength = 3;
  broken.strError = "bad \xff byte";
  const std::string strLine = RecordJson(broken);
  EXPECT_EQ("{\"seq\":9,\"length\":3,\"error\":\"bad \xef\xbf\xbd byte\"}",
            strLine);
}

TEST(TextTable, DisplayWidth) {
  // Width is counted in terminal columns, not bytes or characters: 中文 is six UTF-8 bytes and two
  // characters but four columns. The fullwidth letter takes two, the halfwidth kana one, and the
  // combining accent adds none to its "e".
  struct Case {
    const char* pText;
    size_t nWidth;
  } const kCases[] = {
      {"", 0},   {"abc", 3}, {"中文", 4},    {"A中B", 4},
      {"ａ", 2}, {"ｱ", 1},   {"e\u0301", 1}, {"\\xFF", 4},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(c.nWidth, DisplayWidth(c.pText)) << c.pText;
}

// A value wider than the room is cut at a whole character, never past the
// width: a wide character that would straddle it goes too.
TEST(TextTable, CutToWidth) {
  // The mark's three columns come out of the room. 中文中文中 is 10 wide; in 8 that leaves 5, two
  // characters take 4 and a third would reach 6, so the result is 7 wide. With the leading "a" the
  // kept part fills 5 exactly and the result is 8.
  struct Case {
    const char* pText;
    size_t nWidth;
    const char* pCut;
  } const kCases[] = {
      {"abcdef", 6, "abcdef"},
      {"abcdefg", 6, "abc..."},
      {"中文中文", 8, "中文中文"},
      {"中文中文中", 8, "中文..."},
      {"a中文中文中", 8, "a中文..."},
      {"ééée", 3, "..."},
      {"abcd", 2, "..."},
  };
  for (const Case& c : kCases) {
    const std::string strCut = CutToWidth(c.pText, c.nWidth, "...");
    EXPECT_EQ(c.pCut, strCut) << c.pText;
    // The mark itself is never cut, so a room of 2 still yields three columns.
    EXPECT_LE(DisplayWidth(strCut), std::max<size_t>(c.nWidth, 3)) << c.pText;
  }
}

TEST(TextTable, BlocksAlignedByDisplayWidth) {
  std::ostringstream out;
  std::unique_ptr<IRecordWriter> pWriter = MakeTextTable(out);
  pWriter->Write(
      View(MakeMessage(MEMBER_FUNCTION_NO, {{"agency_no", "1"},
                                            {"agency_name", kZhongWen},
                                            {"short_name", "s"}}),
           1, 1));
  pWriter->Write(
      View(MakeMessage(MEMBER_FUNCTION_NO, {{"agency_no", "22"},
                                            {"agency_name", "Wide Name"},
                                            {"short_name", kZhongWen}}),
           2, 1));
  pWriter->Write(View("junk", 3, 1));
  // The bad byte gives this block a note column, which the block of pass 2 does without.
  pWriter->Write(View(
      MakeMessage(
          TRADER_FUNCTION_NO,
          {{"agency_no", "1"}, {"trader_id", "T1"}, {"trader_name", "x\xff"}}),
      4, 1));
  // The same list in the next pass is a block of its own.
  pWriter->Write(View(MakeMessage(TRADER_FUNCTION_NO, {{"agency_no", "1"},
                                                       {"trader_id", "T1"},
                                                       {"trader_name", "x"}}),
                      5, 2));
  // Column widths depend on all rows of a block, and only Finish tells the writer that the last
  // block is complete, so the text is read after it.
  pWriter->Finish();
  // 中文 fills 4 of the 11 columns that the heading agency_name sets, so 7 spaces of padding and 2
  // of gap precede "s". Padding by bytes would shift the row.
  const std::string strExpected =
      "member records (function 112236, kind 0), pass 1\n"
      "  seq  agency_no  agency_name  short_name\n"
      "  1    1          中文         s\n"
      "  2    22         Wide Name    中文\n"
      "\n"
      "seq 3 (pass 1): undecodable message of 4 bytes: ";
  // Start and end are compared apart because the decoder's error text between them is not fixed.
  EXPECT_EQ(strExpected, out.str().substr(0, strExpected.size()));
  const std::string strTail =
      "trader records (function 112238, kind 0), pass 1\n"
      "  seq  agency_no  trader_id  trader_name  note\n"
      "  4    1          T1         x\\xFF        invalid GBK in trader_name\n"
      "\n"
      "trader records (function 112238, kind 0), pass 2\n"
      "  seq  agency_no  trader_id  trader_name\n"
      "  5    1          T1         x\n"
      "\n";
  ASSERT_GE(out.str().size(), strTail.size());
  EXPECT_EQ(strTail, out.str().substr(out.str().size() - strTail.size()));
}

TEST(TextTable, ControlCharactersFromTheFilesAreShownNotSent) {
  // An escape sequence in a name would recolour the operator's terminal.
  std::ostringstream out;
  std::unique_ptr<IRecordWriter> pWriter = MakeTextTable(out);
  // Both control bytes are valid GBK, so they are made visible without a note: the expected row
  // ends right after \x7F.
  pWriter->Write(
      View(MakeMessage(INVESTOR_FUNCTION_NO, {{"a", "x\x1b[31my\x7f"}}), 1, 1));
  pWriter->Finish();
  EXPECT_NE(std::string::npos, out.str().find("  1    x\\x1B[31my\\x7F\n"))
      << out.str();
  EXPECT_EQ(std::string::npos, out.str().find('\x1b'));
  // JSON escapes them by itself.
  EXPECT_NE(
      std::string::npos,
      RecordJson(View(MakeMessage(INVESTOR_FUNCTION_NO, {{"a", "\x1b"}}), 1, 1))
          .find("\"a\":\"\\u001b\""));
}

TEST(TextTable, LongBlocksAreCutIntoBoundedOnes) {
  std::ostringstream out;
  std::unique_ptr<IRecordWriter> pWriter = MakeTextTable(out, 2);
  // One list and one pass throughout, so only the limit of 2 rows can start a new block.
  for (uint64_t n = 1; n <= 5; ++n)
    pWriter->Write(View(MakeMessage(INVESTOR_FUNCTION_NO, {{"a", "v"}}), n, 1));
  pWriter->Finish();
  const std::string strText = out.str();
  size_t nHeads = 0;
  for (size_t nPos = strText.find("investor records");
       nPos != std::string::npos;
       nPos = strText.find("investor records", nPos + 1))
    ++nHeads;
  EXPECT_EQ(3u, nHeads);  // 2 + 2 + 1 rows
  // The fifth row sits alone in a block that never fills, so this also checks that Finish writes a
  // partial one.
  EXPECT_NE(std::string::npos, strText.find("  5    v\n"));
}

TEST(Summary, ListsTheModulesFunctionsAndLevelsEvenWhenNone) {
  // Members, traders and levels 4 and 8 have no entry in the maps, yet must be printed with 0. The
  // total of log lines is the sum over the levels, 3 + 1 = 4.
  RunCounts counts;
  counts.nTicks = 12;
  counts.nPasses = 2;
  counts.nMessages = 10;
  counts.nUndecodable = 1;
  counts.mapRecords = {{INVESTOR_FUNCTION_NO, 9}};
  counts.mapLogLines = {{2, 3}, {5, 1}};
  counts.mapTimerResults = {{0, 10}, {1, 2}};
  std::ostringstream out;
  PrintSummary(counts, out);
  EXPECT_EQ(
      "summary\n"
      "  timer calls                   12\n"
      "  passes                         2\n"
      "  messages                      10\n"
      "    112236 members               0\n"
      "    112237 investors             9\n"
      "    112238 traders               0\n"
      "    undecodable                  1\n"
      "  log lines                      4\n"
      "    level 2                      3\n"
      "    level 4                      0\n"
      "    level 5                      1\n"
      "    level 8                      0\n"
      "  timer results  0: 10  1: 2\n",
      out.str());
}

}  // namespace
