// The member reader against TinyXML 2.6. The input's first byte chooses:
//  - even: the rest builds a well-formed member document (members with
//    MemberID, MemberShortName and MemberName texts, entities, character
//    references, CDATA, comments, whitespace runs and line ends,
//    attributes, nesting, other elements beside the members, sometimes
//    nesting past the bound);
//  - odd: the rest is taken as the file's bytes as they stand.
// Both parsers must accept or refuse alike and give the same elements and
// texts, except that the reader refuses what nests deeper than
// kMaxMemberNesting; and the member walk the module loads its records from
// must accept or refuse alike too (a fault after any number of members is a
// refusal) and hand over the members a TinyXML walk finds, with the same
// identifiers and names, in the same order. TinyXML recurses per level: a deep
// input is parsed on a 256 MiB stack. Raw inputs with a decimal reference of
// ten digits or more are not compared: TinyXML sums its value in the platform's
// unsigned long, the reader in 32 bits as on the 32-bit target.
#include <tinyxml.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/stack_thread.h"
#include "member_feed/member_xml.h"
#include "tests/support/xml_tree.h"

namespace {

class CBytes {
 public:
  CBytes(const uint8_t* p, size_t n) : m_p(p), m_n(n) {}
  unsigned Next() { return m_n > 0 ? (--m_n, *m_p++) : 0; }
  bool Empty() const { return m_n == 0; }
  template <size_t N>
  const char* Pick(const char* const (&items)[N]) {
    return items[Next() % N];
  }

 private:
  const uint8_t* m_p;
  size_t m_n;
};

const char* const kSpace[] = {" ", "  ", "\t", "\n", "\r\n", "\r", " \n\t "};
const char* const kWords[] = {"1",
                              "A1",
                              "Bank",
                              "x y",
                              "\xE4\xB8\xAD\xE5\x9B\xBD",  // 中国
                              "\xE9\x93\xB6\xE8\xA1\x8C",  // 银行
                              "\xF0\x9F\x98\x80",
                              "\xC3\xA9",
                              "-",
                              "0123456789",
                              "a;b",
                              "#x",
                              "]]"};
const char* const kReferences[] = {
    "&amp;",        "&lt;",         "&gt;",       "&quot;",    "&apos;",
    "&#32;",        "&#9;",         "&#x20;",     "&#x4E2D;",  "&#20013;",
    "&#x1F600;",    "&#65;",        "&#x41;",     "&#0;",      "&#x;",
    "&#123456789;", "&#xFFFFFFFF;", "&#x10FFFF;", "&#2097152;"};
const char* const kNames[] = {"Member",     "MemberID", "MemberShortName",
                              "MemberName", "Info",     "Other",
                              "a",          "_b.c-d:e", "\xE4\xB8\xAD"};
const char* const kMemberChildren[] = {"MemberID", "MemberShortName",
                                       "MemberName"};

std::string Attributes(CBytes& in) {
  std::string s;
  const unsigned n = in.Next() % 4;
  for (unsigned i = 0; i < n; ++i) {
    s += in.Next() % 2 ? " " : "\n  ";
    s += "k" + std::to_string(i) + (in.Next() % 2 ? "=" : " = ");
    const char q = in.Next() % 2 ? '"' : '\'';
    s += q;
    s += in.Pick(kWords);
    if (in.Next() % 3 == 0) s += in.Pick(kReferences);
    s += q;
  }
  return s;
}

// Character content: words, whitespace, references, CDATA, comments.
std::string Text(CBytes& in) {
  std::string s;
  const unsigned n = in.Next() % 6;
  for (unsigned i = 0; i < n; ++i) {
    switch (in.Next() % 6) {
      case 0:
      case 1:
        s += in.Pick(kWords);
        break;
      case 2:
        s += in.Pick(kSpace);
        break;
      case 3:
        s += in.Pick(kReferences);
        break;
      case 4:
        s += std::string("<![CDATA[") + in.Pick(kWords) + " <&> " +
             in.Pick(kSpace) + "]]>";
        break;
      default:
        s += std::string("<!--") + in.Pick(kWords) + "-->";
        break;
    }
  }
  return s;
}

std::string Element(CBytes& in, int iLevel);

std::string Content(CBytes& in, int iLevel) {
  std::string s;
  const unsigned n = iLevel > 6 ? 0 : in.Next() % 5;
  for (unsigned i = 0; i < n && !in.Empty(); ++i) {
    switch (in.Next() % 4) {
      case 0:
        s += Text(in);
        break;
      case 1:
        s += in.Pick(kSpace);
        break;
      default:
        s += Element(in, iLevel + 1);
        break;
    }
  }
  return s;
}

std::string Element(CBytes& in, int iLevel) {
  const std::string strName = in.Pick(kNames);
  std::string s = "<" + strName + Attributes(in);
  if (in.Next() % 5 == 0) return s + (in.Next() % 2 ? "/>" : " />");
  s += ">";
  if (in.Next() % 2) {
    s += Text(in);
  } else {
    s += Content(in, iLevel);
  }
  return s + "</" + strName + (in.Next() % 4 == 0 ? " >" : ">");
}

std::string Member(CBytes& in) {
  std::string s = "<Member" + Attributes(in) + ">" + in.Pick(kSpace);
  const unsigned n = in.Next() % 5;
  for (unsigned i = 0; i < n; ++i) {
    const char* pName = in.Pick(kMemberChildren);
    if (in.Next() % 6 == 0) {
      s += std::string("<") + pName + "/>";
    } else {
      s += std::string("<") + pName + Attributes(in) + ">" + Text(in) + "</" +
           pName + ">";
    }
    s += in.Pick(kSpace);
  }
  return s + "</Member>";
}

std::string Document(CBytes& in) {
  std::string s;
  if (in.Next() % 4 == 0) s += "\xEF\xBB\xBF";
  if (in.Next() % 2) s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  if (in.Next() % 4 == 0) s += "<!DOCTYPE MemberList>\n";
  if (in.Next() % 4 == 0) s += "<!-- members -->\n";
  s += "<MemberList" + Attributes(in) + ">";
  while (!in.Empty()) {
    switch (in.Next() % 8) {
      case 0:
      case 1:
      case 2:
        s += Member(in);
        break;
      case 3:
        s += Element(in, 1);
        break;
      case 4:
        s += in.Pick(kSpace);
        break;
      case 5:
        s += Text(in);
        break;
      case 6: {
        // A chain of nested elements, up to well past the bound.
        const unsigned nLevels = in.Next() * 2 + in.Next() % 2;
        std::string strOpen, strClose;
        for (unsigned i = 0; i < nLevels; ++i) {
          strOpen += "<n>";
          strClose += "</n>";
        }
        s += strOpen + Text(in) + strClose;
        break;
      }
      default:
        s += "<?pi x?>";
        break;
    }
  }
  s += "</MemberList>";
  if (in.Next() % 2) s += in.Pick(kSpace);
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string strBytes;
  if (data[0] % 2 == 0) {
    CBytes in(data + 1, size - 1);
    strBytes = Document(in);
  } else {
    strBytes.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (tavrink_test::HasLongDecimalReference(strBytes)) return 0;
  }

  bool bTiny = false;
  int iTinyDepth = 0;
  std::string strTinyTree, strTinyWalk;
  auto tiny = [&] {
    TiXmlDocument doc;
    bTiny = tavrink_test::TinyXmlParse(strBytes, &doc);
    if (bTiny) {
      iTinyDepth = tavrink_test::XmlDepth(doc);
      strTinyTree = tavrink_test::XmlTree(doc);
      strTinyWalk = tavrink_test::MemberWalk(doc);
    }
    doc.Clear();  // recursive as well
  };
  // No deeper than the input has '<'s: a few hundred levels fit the main
  // thread's stack; past that, a thread of its own (which costs a
  // thousandfold).
  size_t nOpen = 0;
  for (char c : strBytes) nOpen += c == '<';
  if (nOpen < 1000) {
    tiny();
  } else {
    tavrink_fuzz::RunOnStack(256u << 20, tiny);
  }

  CMemberXmlDocument doc;
  const bool bOurs = doc.Parse(strBytes.data(), strBytes.size());
  const bool bExpected = bTiny && iTinyDepth <= kMaxMemberNesting;
  if (bOurs != bExpected) {
    fprintf(stderr, "TinyXML %s (depth %d), the reader %s (%s, %d:%d)\n",
            bTiny ? "accepts" : "refuses", iTinyDepth,
            bOurs ? "accepts" : "refuses",
            doc.ErrorText() ? doc.ErrorText() : "", doc.ErrorLine(),
            doc.ErrorColumn());
    abort();
  }
  if (bOurs && tavrink_test::XmlTree(doc) != strTinyTree) {
    fprintf(stderr, "different trees:\n--- TinyXML\n%s--- reader\n%s",
            strTinyTree.c_str(), tavrink_test::XmlTree(doc).c_str());
    abort();
  }
  bool bWalked = false;
  const std::string strWalk = tavrink_test::MemberWalk(strBytes, &bWalked);
  if (bWalked != bExpected) {
    fprintf(stderr, "TinyXML %s (depth %d), the member walk %s\n",
            bTiny ? "accepts" : "refuses", iTinyDepth,
            bWalked ? "accepts" : "refuses");
    abort();
  }
  if (bWalked && strWalk != strTinyWalk) {
    fprintf(stderr, "different members:\n--- TinyXML\n%s--- walk\n%s",
            strTinyWalk.c_str(), strWalk.c_str());
    abort();
  }
  return 0;
}
