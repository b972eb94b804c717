// Reading the member file: the same document as the parser's own file
// reader gives, and hostile files refused or read without harm.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <string>

#include "member_feed/member_document.h"
#include "tests/support/fake_host.h"

namespace {

std::string Printed(const TiXmlDocument& doc) {
  TiXmlPrinter printer;
  doc.Accept(&printer);
  return printer.CStr();
}

// Every member fixture, plus texts that exercise line ends and zero bytes,
// reads into exactly what TiXmlDocument::LoadFile makes of it.
TEST(MemberDocument, SameDocumentAsTheParsersFileReader) {
  namespace fs = std::filesystem;
  const std::string dir = tavrink_test::MakeTempDir("member_document");
  std::vector<std::string> paths;
  for (const auto& e : fs::directory_iterator(TAVRINK_FIXTURES "/member"))
    paths.push_back(e.path().string());
  using namespace std::string_literals;
  const std::string kTexts[] = {
      "<R>\r\n<Member><MemberID> 1\r2 </MemberID></Member>\r</R>",
      "<R><Member><MemberID>1</MemberID></Member></R>\0<X>"s,
      "\xEF\xBB\xBF<R><Member><MemberID>bom</MemberID></Member></R>",
      "<R><Member><MemberID>1</MemberID>",  // truncated
      "",
      "   ",
  };
  int i = 0;
  for (const std::string& text : kTexts) {
    const std::string path = dir + "/t" + std::to_string(i++) + ".xml";
    tavrink_test::WriteFile(path, text);
    paths.push_back(path);
  }
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    TiXmlDocument expected(path.c_str());
    const bool bExpected = expected.LoadFile(TIXML_ENCODING_UTF8);
    TiXmlDocument actual(path.c_str());
    EXPECT_EQ(bExpected, LoadMemberDocument(path.c_str(), &actual));
    if (bExpected) {
      EXPECT_EQ(Printed(expected), Printed(actual));
    }
  }
}

TEST(MemberDocument, NestingDepthIsNeverUnderCounted) {
  struct Case {
    std::string text;
    int iDepth;
  };
  const Case kCases[] = {
      {"<R><Member><MemberID>1</MemberID></Member></R>", 3},
      {"<R><A/><B/><C x='1'/></R>", 1},
      {"<R><A x=\"/>\"><B/></A></R>", 2},      // "/>" inside a quoted value
      {"<R><A x='>'><B></B></A></R>", 3},       // '>' inside a quoted value
      {"<R><!-- <A><B> --><C/></R>", 1},        // tags inside a comment
      {"<R><![CDATA[<A><B>]]></R>", 1},         // and inside CDATA
      {"<R><?pi <A> ?><B></B></R>", 2},         // ends at its first '>'
      {"<R>a > b<_x><\xE4\xB8\xAD></\xE4\xB8\xAD></_x></R>", 3},
      {"</R></R><A>", 1},                       // stray end tags clamp at 0
      {"<A><A><A", 3},                          // cut in a start tag
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.iDepth, MemberNestingDepth(c.text.c_str(), 1000));
  }
}

TEST(MemberDocument, RefusesDeepNestingBeforeParsing) {
  const std::string dir = tavrink_test::MakeTempDir("member_deep");
  struct Case {
    std::string open, close;
    int iLevels;
    bool bLoads;
  };
  const Case kCases[] = {
      // The root is one level of its own.
      {"<a>", "</a>", kMaxMemberNesting - 1, true},
      {"<a>", "</a>", kMaxMemberNesting, false},
      {"<a x=\"/>\">", "</a>", 100000, false},  // would blow the stack
      {"<a/>", "", 100000, true},               // siblings, not nesting
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.open + " x " + std::to_string(c.iLevels));
    std::string text = "<R>";
    for (int i = 0; i < c.iLevels; ++i) text += c.open;
    for (int i = 0; i < c.iLevels; ++i) text += c.close;
    text += "</R>";
    const std::string path = dir + "/deep.xml";
    tavrink_test::WriteFile(path, text);
    TiXmlDocument doc(path.c_str());
    EXPECT_EQ(c.bLoads, LoadMemberDocument(path.c_str(), &doc));
  }
}

// Files that made the parser read past its buffer or hang are read, or
// refused, without harm (the sanitizer build checks the "without harm"). Two
// of them are the parser's known faults that the distribution's patches fix
// (the build in use must carry them, on every target): a declaration cut
// right after whitespace, which asserted or looped, and a 0xEF byte that
// opens no byte-order mark, on which the position tracking looped forever.
TEST(MemberDocument, HostileFilesAreHarmless) {
  const std::string dir = tavrink_test::MakeTempDir("member_hostile");
  std::vector<std::string> paths = {TAVRINK_FIXTURES
                                    "/member_hostile/cut_sequence_at_end.xml"};
  const std::string kTexts[] = {
      std::string("<R><Member><MemberID>\xE9", 22),  // lead byte at the end
      "<R \xF4",
      "<R><\xF0",
      "<R>&#x",
      "<?xml ",
      "<R a",
      "<R a='",
      "<R><!-- ",
      "<R><![CDATA[ ",
      "<R>\xF8\xF9\xFA\xFB\xFC\xFD\xFE\xFF<Member/></R>",
      "<?xml version='1.0'  ",
      "<R>\xEF\x41\x41<Member><MemberID>1</MemberID></Member>\xEF</R>",
  };
  int i = 0;
  for (const std::string& text : kTexts) {
    const std::string path = dir + "/h" + std::to_string(i++) + ".xml";
    tavrink_test::WriteFile(path, text);
    paths.push_back(path);
  }
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    TiXmlDocument doc(path.c_str());
    LoadMemberDocument(path.c_str(), &doc);  // must return, whatever it says
    SUCCEED();
  }
}

}  // namespace
