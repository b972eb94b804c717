// The member file's XML reader: the same elements and texts as TinyXML on
// every file TinyXML reads, the same refusals, an exact nesting bound, and
// the places it reports.
#include "member_feed/member_xml.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/fake_host.h"
#include "tests/support/temp_dir.h"
#include "tests/support/xml_tree.h"

namespace {

using namespace std::string_literals;

using tavrink_test::TinyXmlParse;

std::string Repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

// Every member fixture and a table of texts, the parser's odd corners among
// them, read from files: accepted or refused as TinyXML does, with the same
// elements and texts.
TEST(MemberXml, SameElementsAndTextsAsTinyXml) {
  namespace fs = std::filesystem;
  const tavrink_test::TempDir tempDir("member_xml");
  const std::string& dir = tempDir.Path();
  std::vector<std::string> paths;
  for (const char* pFolder : {"/member", "/member_hostile"})
    for (const auto& e :
         fs::directory_iterator(std::string(TAVRINK_FIXTURES) + pFolder))
      paths.push_back(e.path().string());
  const std::string kTexts[] = {
      // File reading: line ends, zero bytes, byte-order marks, nothing.
      "<R>\r\n<Member><MemberID> 1\r2 </MemberID></Member>\r</R>",
      "<R><Member><MemberID>1</MemberID></Member></R>\0<X>"s,
      "\xEF\xBB\xBF<R><Member><MemberID>bom</MemberID></Member></R>",
      "",
      "   ",
      "text only",
      // Texts: condensing, references, CDATA, what makes a first child.
      "<R><a> x \t\n y </a><b>&#32;&#9;</b><c>&#32;<![CDATA[ c ]]></c></R>",
      "<R><a>&lt;&gt;&amp;&quot;&apos;&AMP;&x;AT&T</a><b>&#x4E2D;&#25991;</b>"
      "<c>&#x;&#0;z</c><d>&#x1x41;&#1#66;</d><e>&#2097152;&#x10FFFF;</e></R>",
      "<R><a><!-- c -->t</a><b><x/>t</b><c>t<x/>u</c><d><?xml ?>t</d>"
      "<e><!x>t</e><f><![CDATA[]]></f><g/><h></h></R>",
      "<R><a>\xEF\xBB\xBF t\xEF\xBB\xBF</a><b>\xE4\xB8\xAD \xF0\x9F\x98\x80</b>"
      "</R>",
      // Markup: names, attributes, declarations, unknown nodes, siblings.
      "<R><\x7F>x</\x7F><_a.b-c:d>y</_a.b-c:d><\xE4\xB8\xAD>z</\xE4\xB8\xAD>"
      "<\xEF\xBB\xBFn>w</n></R>",
      "<R a='1' b=\"2\" c=3 d=e/f='>'><x y='&amp;'z=\"\"/></R>",
      "<?xml version='1.0' encoding='GBK' standalone=\"yes\"?><!DOCTYPE R>"
      "<R>< a>t</R>",
      "<R/><S><T>t</T></S>",
      "<R></R  >trailing garbage <X",
      "<!-- only a comment -->",
      "<?xml version='1.0'",
      "<![CDATA[ x ]]>",
      "<R><![CDATA[ x ]]",
      // Refusals.
      "<R><a></b></R>",
      "<R a='1' a='2'/>",
      "<R a=\"x'/>",
      "<R a=x\"/>",
      "<R a/>",
      "<R/ >",
      "<R>&#x41</R>",
      "<R>&#x4G;</R>",
      "<R><a>t<",
      "<R><?xml version='1</R>",
      "<R>x</R><S>",
      // A sequence's first byte takes the bytes it announces along.
      "<R><a>\xF0</a></a></R>",
      "<R><a k=\"\xF0\"x'\">t</a></R>",
      "<R><a>\xF0</x>y</a></R>",
  };
  int i = 0;
  for (const std::string& text : kTexts) {
    const std::string path = dir + "/t" + std::to_string(i++) + ".xml";
    tavrink_test::WriteFile(path, text);
    paths.push_back(path);
  }
  paths.push_back(dir + "/absent.xml");
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    TiXmlDocument expected;
    const bool bExpected =
        fs::exists(path) &&
        TinyXmlParse(tavrink_test::ReadFile(path), &expected);
    CMemberXmlDocument actual;
    ASSERT_EQ(bExpected, actual.LoadFile(path.c_str())) << actual.ErrorText();
    if (bExpected) {
      EXPECT_EQ(tavrink_test::XmlTree(expected), tavrink_test::XmlTree(actual));
    } else {
      EXPECT_EQ(nullptr, actual.RootElement());
      EXPECT_NE(nullptr, actual.ErrorText());
    }
  }
}

// No document deeper than the bound is accepted, whatever hides the
// nesting; the bound itself is.
TEST(MemberXml, NestingIsBoundExactly) {
  struct Case {
    const char* pName;
    std::string strText;
    bool bLoads;
    int iDepth;
  };
  const int n = kMaxMemberNesting;
  const Case kCases[] = {
      {"the bound",
       "<R>" + Repeat("<a>", n - 1) + Repeat("</a>", n - 1) + "</R>", true, n},
      {"one more", "<R>" + Repeat("<a>", n) + Repeat("</a>", n) + "</R>", false,
       0},
      {"an empty element one level deeper",
       "<R>" + Repeat("<a>", n - 1) + "<b/>" + Repeat("</a>", n - 1) + "</R>",
       false, 0},
      {"siblings", "<R>" + Repeat("<a/>", 100000) + "</R>", true, 2},
      // The crafted files that overflowed the host thread's stack.
      {"<\\x7F>", Repeat("<\x7F>", 12000), false, 0},
      {"quote after a sequence's first byte",
       Repeat("<a k=\"\xF0\"x'\"><b>", 12000), false, 0},
      {"end tag after a sequence's first byte", Repeat("<a>\xF0</x>", 12000),
       false, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pName);
    CMemberXmlDocument doc;
    ASSERT_EQ(c.bLoads, doc.Parse(c.strText.data(), c.strText.size()));
    if (c.bLoads) {
      EXPECT_EQ(c.iDepth, tavrink_test::XmlDepth(doc));
    } else {
      EXPECT_STREQ("elements nest deeper than 256 levels", doc.ErrorText());
    }
  }
}

// Elements carry the line and column of their '<'; a refusal tells where
// and why. Columns count characters; CR LF is one line end.
TEST(MemberXml, PlacesOfElementsAndErrors) {
  const std::string strText =
      "\xEF\xBB\xBF<R>\r\n\t<Member><MemberID>1</MemberID>\r\n"
      "  \xE4\xB8\xAD<!-- x\n y --><Other/></Member></R>";
  CMemberXmlDocument doc;
  ASSERT_TRUE(doc.Parse(strText.data(), strText.size()));
  const CMemberXmlElement* pRoot = doc.RootElement();
  const CMemberXmlElement* pMember = pRoot->FirstChildElement();
  const CMemberXmlElement* pId = pMember->FirstChildElement("MemberID");
  const CMemberXmlElement* pOther = pMember->FirstChildElement("Other");
  ASSERT_NE(nullptr, pOther);
  EXPECT_EQ((std::vector<int>{1, 1, 2, 2, 2, 10, 4, 7}),
            (std::vector<int>{pRoot->Line(), pRoot->Column(), pMember->Line(),
                              pMember->Column(), pId->Line(), pId->Column(),
                              pOther->Line(), pOther->Column()}));

  struct Case {
    std::string strText;
    const char* pError;
    int iLine, iColumn;
  };
  const Case kCases[] = {
      {"", "the file holds no text", 0, 0},
      {"  \n ", "the file holds no markup", 0, 0},
      {"\n  junk", "markup expected", 2, 3},
      {"<R>\n  <a>\n</R>", "end tag does not match its start tag", 3, 1},
      {"<R>\n\xE4\xB8\xAD<a b='1' b='2'/></R>", "attribute given twice", 2, 11},
      {"<R>\n <a x=\"1/></R>", "attribute not well-formed", 2, 5},
      {"<R>&#x41 </R>", "reference not well-formed", 1, 4},
      {"<R><a/ ></R>", "'>' expected after '/'", 1, 7},
      {"<R>\n<a>", "the file ends inside an element", 2, 4},
      {"<R>" + Repeat("\n<a>", kMaxMemberNesting),
       "elements nest deeper than 256 levels", kMaxMemberNesting + 1, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.strText.substr(0, 40));
    CMemberXmlDocument bad;
    EXPECT_FALSE(bad.Parse(c.strText.data(), c.strText.size()));
    EXPECT_STREQ(c.pError, bad.ErrorText());
    EXPECT_EQ(c.iLine, bad.ErrorLine());
    EXPECT_EQ(c.iColumn, bad.ErrorColumn());
    EXPECT_EQ(nullptr, bad.RootElement());
  }
  CMemberXmlDocument none;
  EXPECT_FALSE(none.LoadFile("/nonexistent/member.xml"));
  EXPECT_STREQ("the file cannot be opened", none.ErrorText());
}

// Files that made TinyXML read past its buffer or hang are read, or
// refused, without harm (the sanitizer build checks the "without harm").
TEST(MemberXml, HostileFilesAreHarmless) {
  const std::string kTexts[] = {
      std::string("<R><Member><MemberID>\xE9", 22),  // lead byte at the end
      "<R \xF4",
      "<R><\xF0",
      "<R>&#x",
      "<R>&#",
      "<R>&",
      "<?xml ",
      "<R a",
      "<R a='",
      "<R a='\xF0",
      "<R><!-- ",
      "<R><![CDATA[ ",
      "<R>\xF8\xF9\xFA\xFB\xFC\xFD\xFE\xFF<Member/></R>",
      "<?xml version='1.0'  ",
      "<R>\xEF\x41\x41<Member><MemberID>1</MemberID></Member>\xEF</R>",
      "<R>\xEF",
      "<R>\xEF\xBB",
  };
  for (const std::string& text : kTexts) {
    SCOPED_TRACE(text);
    CMemberXmlDocument doc;
    TiXmlDocument expected;
    EXPECT_EQ(TinyXmlParse(text, &expected),
              doc.Parse(text.data(), text.size()));
  }
}

}  // namespace
