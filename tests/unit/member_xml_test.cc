// The member file's XML reader and the member load: the same elements,
// texts and member walk as TinyXML on every file TinyXML reads, the same
// refusals, the same records as a TinyXML walk makes, an exact nesting
// bound, and the places it reports.
#include "member_feed/member_xml.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "host_link/wire.h"
#include "member_feed/deal_xyhg.h"
#include "tests/support/fake_host.h"
#include "tests/support/module_fixture.h"
#include "tests/support/sent_messages.h"
#include "tests/support/temp_dir.h"
#include "tests/support/timer_calls.h"
#include "tests/support/xml_tree.h"

namespace {

using namespace std::string_literals;

using tavrink_test::TinyXmlParse;

std::string Repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

// Twenty members whose elements are a little longer than their records,
// the last with the identifier of the first.
std::string PaddedMembers() {
  std::string s = "<R>";
  for (int i = 0; i < 20; ++i)
    s += "<Member><MemberID>" + std::to_string(i % 19) +
         "</MemberID><MemberName>n" + std::to_string(i) + "</MemberName><!--" +
         std::string(150, 'x') + "--></Member>";
  return s + "</R>";
}

// Every member fixture and a table of texts, the parser's odd corners among
// them, written as files into dir: the paths, and one of no file.
std::vector<std::string> OracleFiles(const std::string& dir) {
  namespace fs = std::filesystem;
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
      // The member walk: what comes before the first "Member", later roots,
      // children without text or given twice, identifiers cut or repeated.
      "<R><Info><MemberID>0</MemberID></Info><Member><MemberID>2</MemberID>"
      "<MemberID>x</MemberID><MemberName><b/>n</MemberName></Member>"
      "<Other><MemberID><!--c-->3</MemberID><MemberShortName>s</"
      "MemberShortName>"
      "</Other><Member><Deep><MemberID>4</MemberID></Deep></Member>"
      "<Member><MemberID>2</MemberID><MemberName>late</MemberName></Member>"
      "</R><S><Member><MemberID>5</MemberID></Member></S>",
      "<R><Member><MemberID> a&#0;b </MemberID></Member><Member><MemberID>"
      "<![CDATA[ c ]]></MemberID><MemberName>&#32;n&#32;</MemberName></Member>"
      "<Member><MemberID>&#32;</MemberID></Member><Member/><Member><MemberID>"
      "1234567890123456789012345678901234567890</MemberID></Member><Member>"
      "<MemberID>12345678901234567890123456789012</MemberID></Member></R>",
      // Members a little longer than their records, which then take the
      // file's room, one identifier given twice.
      PaddedMembers(),
      // A late error: members first, then a fault.
      "<R><Member><MemberID>1</MemberID></Member><Member><MemberID>2"
      "</MemberID></Member><x></R>",
      "<R><Member><MemberID>1</MemberID></Member>" + Repeat("<a>", 300),
      "<R><Member><MemberID>1</MemberID></Member></R",
  };
  int i = 0;
  for (const std::string& text : kTexts) {
    const std::string path = dir + "/t" + std::to_string(i++) + ".xml";
    tavrink_test::WriteFile(path, text);
    paths.push_back(path);
  }
  paths.push_back(dir + "/absent.xml");
  return paths;
}

// Those files accepted or refused as TinyXML does, with the same elements and
// texts, and the same member walk.
TEST(MemberXml, SameElementsAndTextsAsTinyXml) {
  namespace fs = std::filesystem;
  const tavrink_test::TempDir tempDir("member_xml");
  for (const std::string& path : OracleFiles(tempDir.Path())) {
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
    bool bWalked = false;
    const std::string strWalk = tavrink_test::MemberWalk(
        fs::exists(path) ? tavrink_test::ReadFile(path) : "", &bWalked);
    EXPECT_EQ(bExpected, bWalked);
    if (bExpected) {
      EXPECT_EQ(tavrink_test::MemberWalk(expected), strWalk);
    }
  }
}

class MemberLoadTest : public tavrink_test::ModuleTest {
 protected:
  // One record as sent: agency number, name, short name; a name the
  // expectation does not know (see Expected) as "?".
  typedef std::vector<std::string> Sent;

  // The feed's records from a TinyXML walk of the file: of the member
  // elements (FirstChildElement("Member"), NextSiblingElement), those whose
  // first "MemberID" has text that is not spaces alone in its first 31
  // bytes, the first of an identifier winning, in identifier order (bytes
  // as unsigned, as std::string compares them). A name is converted as the
  // feed converts it where no cut is involved: at most 127 bytes of UTF-8,
  // and its field holds it.
  static std::vector<Sent> Expected(const TiXmlDocument& doc, CDealXyhg& feed) {
    std::map<std::string, Sent> records;
    for (const TiXmlElement* p = doc.RootElement()->FirstChildElement("Member");
         p != nullptr; p = p->NextSiblingElement()) {
      const char* pId = ChildText(p, "MemberID");
      if (pId == nullptr) continue;
      std::string strId = std::string(pId).substr(0, 31);
      strId.erase(0, strId.find_first_not_of(' '));
      strId.erase(strId.find_last_not_of(' ') + 1);
      if (strId.empty()) continue;
      records.emplace(
          strId,
          Sent{strId.substr(0, 6), Ansi(feed, ChildText(p, "MemberName"), 100),
               Ansi(feed, ChildText(p, "MemberShortName"), 40)});
    }
    std::vector<Sent> v;
    for (const auto& record : records) v.push_back(record.second);
    return v;
  }
  static const char* ChildText(const TiXmlElement* p, const char* pName) {
    const TiXmlElement* pChild = p->FirstChildElement(pName);
    return pChild != nullptr ? pChild->GetText() : nullptr;
  }
  static std::string Ansi(CDealXyhg& feed, const char* pUtf8, size_t nField) {
    if (pUtf8 == nullptr) return "";
    if (strlen(pUtf8) > 127) return "?";
    char szAnsi[XYHG_TEXT_BUFFER] = {0};
    if (feed.Utf8ToAnsi(pUtf8, szAnsi) != 0) return "?";
    std::string s = szAnsi;
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s.size() <= nField ? s : "?";
  }
  // The records of one pass of the feed; those of Expected's "?" names with
  // that name as "?".
  static std::vector<Sent> Pass(CDealXyhg& feed,
                                const std::vector<Sent>& expected) {
    std::vector<Sent> v;
    for (int i = 0; i < 1000 && feed.DealTimeCall() == 0; ++i) {
    }
    for (const auto& m : tavrink_test::Recorder::Sent()) {
      const korvex::DecodedMessage msg = tavrink_test::DecodeSent(m);
      Sent record;
      for (const auto& field : msg.stPack.vecFields)
        record.push_back(field.strValue);
      v.push_back(record);
    }
    tavrink_test::Recorder::Sent().clear();
    for (size_t i = 0; i < v.size() && i < expected.size(); ++i)
      for (size_t j = 1; j < 3 && j < v[i].size(); ++j)
        if (expected[i][j] == "?") v[i][j] = "?";
    return v;
  }
};

// The feed's load on those files: what TinyXML refuses, or an element past
// the nesting bound, is no load, however many members came before the
// fault; what it accepts gives the records of a TinyXML walk, in their order.
TEST_F(MemberLoadTest, SameRecordsAsATinyXmlWalk) {
  namespace fs = std::filesystem;
  const tavrink_test::TempDir tempDir("member_load");
  const tavrink_test::Line kNotLoaded = {
      2, "[CDealXyhg::PrepareXyhgLend] 加载文件失败!"};
  const tavrink_test::Line kNoRoot = {
      2, "[CDealXyhg::PrepareXyhgLend] 根元素为空!"};
  for (const std::string& path : OracleFiles(tempDir.Path())) {
    SCOPED_TRACE(path);
    TiXmlDocument doc;
    const bool bAccepted = fs::exists(path) &&
                           TinyXmlParse(tavrink_test::ReadFile(path), &doc) &&
                           tavrink_test::XmlDepth(doc) <= kMaxMemberNesting;
    HostConfig().Set(kFileSection, kMemberFileKey, path);
    CDealXyhg feed(&HostConfig());
    feed.Init();
    tavrink_test::TakeLines();
    const int iLoad = feed.PrepareXyhgLend();
    const std::vector<tavrink_test::Line> lines = tavrink_test::TakeLines();
    std::vector<Sent> expected;
    if (!bAccepted) {
      EXPECT_EQ(-1, iLoad);
      EXPECT_EQ(std::vector<tavrink_test::Line>{kNotLoaded}, lines);
    } else if (doc.RootElement() == nullptr) {
      EXPECT_EQ(-1, iLoad);
      EXPECT_EQ(std::vector<tavrink_test::Line>{kNoRoot}, lines);
    } else {
      EXPECT_EQ(0, iLoad);
      EXPECT_TRUE(lines.empty());
      expected = Expected(doc, feed);
    }
    EXPECT_EQ(expected, Pass(feed, expected));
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
    MemberXmlError eError;
  };
  const MemberXmlError kBad = MEMBER_XML_MALFORMED;
  std::string strMany = "<R a0=''";  // names past the eighth go to the set
  for (int i = 1; i < 40; ++i) strMany += " a" + std::to_string(i) + "=''";
  const Case kCases[] = {
      {"", "the file holds no text", 0, 0, kBad},
      {"  \n ", "the file holds no markup", 0, 0, kBad},
      {"\n  junk", "markup expected", 2, 3, kBad},
      {"<R>\n  <a>\n</R>", "end tag does not match its start tag", 3, 1, kBad},
      {"<R>\n\xE4\xB8\xAD<a b='1' b='2'/></R>", "attribute given twice", 2, 11,
       kBad},
      {strMany + " a25=''/>", "attribute given twice", 1,
       static_cast<int>(strMany.size()) + 2, kBad},
      {strMany + " a3=''/>", "attribute given twice", 1,
       static_cast<int>(strMany.size()) + 2, kBad},
      {"<R>\n <a x=\"1/></R>", "attribute not well-formed", 2, 5, kBad},
      {"<R>&#x41 </R>", "reference not well-formed", 1, 4, kBad},
      {"<R><a/ ></R>", "'>' expected after '/'", 1, 7, kBad},
      {"<R>\n<a>", "the file ends inside an element", 2, 4, kBad},
      {"<R>" + Repeat("\n<a>", kMaxMemberNesting),
       "elements nest deeper than 256 levels", kMaxMemberNesting + 1, 1,
       MEMBER_XML_TOO_DEEP},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.strText.substr(0, 40));
    CMemberXmlDocument bad;
    EXPECT_FALSE(bad.Parse(c.strText.data(), c.strText.size()));
    EXPECT_STREQ(c.pError, bad.ErrorText());
    EXPECT_EQ(c.iLine, bad.ErrorLine());
    EXPECT_EQ(c.iColumn, bad.ErrorColumn());
    EXPECT_EQ(c.eError, bad.Error());
    EXPECT_FALSE(bad.OutOfMemory());
    EXPECT_EQ(nullptr, bad.RootElement());
  }
  CMemberXmlDocument none;
  EXPECT_FALSE(none.LoadFile("/nonexistent/member.xml"));
  EXPECT_STREQ("the file cannot be opened", none.ErrorText());
  EXPECT_EQ(MEMBER_XML_NO_FILE, none.Error());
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
