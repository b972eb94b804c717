/*
 * Turns member documents into plain text so that two independent parsers can be compared as
 * strings. Both sets of overloads go through one shared traversal and one shared escaping routine.
 * They differ in the lambdas that step through the elements and in how a name is fetched, so
 * order, depth and format are the same for either parser. The member-list functions use the same
 * escaping, one over TinyXML's tree and the other over a sink that gathers members during a walk
 * of the bytes.
 */
#include "tests/support/xml_tree.h"

#include <tinyxml.h>

#include <cstdio>
#include <utility>
#include <vector>

#include "member_feed/member_walk.h"
#include "member_feed/member_xml.h"

namespace tavrink_test {
namespace {

// A null text is a bare dash while a real text is quoted, so an element without text (-) differs
// from one whose text is a dash ("-") or empty ("").
void AddText(const char* pText, std::string* pOut) {
  if (pText == nullptr) {
    *pOut += "-";
    return;
  }
  *pOut += '"';
  for (const char* p = pText; *p != 0; ++p) {
    // Without the cast, a platform with signed char would widen bytes from 0x80 up to negative
    // values, and 0xC3 would print as FFFFFFC3.
    const unsigned char c = static_cast<unsigned char>(*p);
    // The backslash is escaped too, as \x5C, so that text which itself spells \x41 cannot pass for
    // an escaped byte.
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      *pOut += static_cast<char>(c);
    } else {
      char sz[8];
      snprintf(sz, sizeof(sz), "\\x%02X", c);
      *pOut += sz;
    }
  }
  *pOut += '"';
}

void AddLine(int iDepth, const std::string& strName, const char* pText,
             std::string* pOut) {
  *pOut += std::to_string(iDepth) + " " + strName + " ";
  AddText(pText, pOut);
  *pOut += '\n';
}

// Walks the elements in document order without recursion (the trees may be
// deep); calls visit(element, depth) for each.
template <typename Element, typename First, typename Next, typename Visit>
void Walk(const Element* pRoot, First first, Next next, Visit visit) {
  std::vector<std::pair<const Element*, int>> stack;
  for (const Element* p = pRoot; p != nullptr; p = next(p))
    stack.emplace_back(p, 1);
  // Siblings were pushed in order: take them from the front of their run.
  std::vector<std::pair<const Element*, int>> todo(stack.rbegin(),
                                                   stack.rend());
  while (!todo.empty()) {
    // The pair is copied, not referenced, because pop_back destroys the entry before it is used.
    const auto [pElement, iDepth] = todo.back();
    todo.pop_back();
    visit(pElement, iDepth);
    std::vector<const Element*> children;
    for (const Element* p = first(pElement); p != nullptr; p = next(p))
      children.push_back(p);
    // Pushing in reverse leaves the first child on top. With root R holding A and B, and A holding
    // C, the order is R, A, C, B.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      todo.emplace_back(*it, iDepth + 1);
  }
}

}  // namespace

std::string XmlTree(const CMemberXmlDocument& doc) {
  std::string strOut;
  Walk(
      doc.RootElement(),
      [](const CMemberXmlElement* p) { return p->FirstChildElement(); },
      [](const CMemberXmlElement* p) { return p->NextSiblingElement(); },
      [&](const CMemberXmlElement* p, int iDepth) {
        AddLine(iDepth, std::string(p->Name(), p->NameLength()), p->GetText(),
                &strOut);
      });
  return strOut;
}

std::string XmlTree(const TiXmlDocument& doc) {
  std::string strOut;
  Walk(
      doc.RootElement(),
      [](const TiXmlElement* p) { return p->FirstChildElement(); },
      [](const TiXmlElement* p) { return p->NextSiblingElement(); },
      [&](const TiXmlElement* p, int iDepth) {
        AddLine(iDepth, p->ValueStr(), p->GetText(), &strOut);
      });
  return strOut;
}

int XmlDepth(const CMemberXmlDocument& doc) {
  int iMax = 0;
  Walk(
      doc.RootElement(),
      [](const CMemberXmlElement* p) { return p->FirstChildElement(); },
      [](const CMemberXmlElement* p) { return p->NextSiblingElement(); },
      [&](const CMemberXmlElement*, int iDepth) {
        if (iDepth > iMax) iMax = iDepth;
      });
  return iMax;
}

int XmlDepth(const TiXmlDocument& doc) {
  int iMax = 0;
  Walk(
      doc.RootElement(),
      [](const TiXmlElement* p) { return p->FirstChildElement(); },
      [](const TiXmlElement* p) { return p->NextSiblingElement(); },
      [&](const TiXmlElement*, int iDepth) {
        if (iDepth > iMax) iMax = iDepth;
      });
  return iMax;
}

std::string MemberWalk(const TiXmlDocument& doc) {
  const TiXmlElement* pRoot = doc.RootElement();
  if (pRoot == nullptr) return "no root";
  std::string strOut;
  for (const TiXmlElement* p = pRoot->FirstChildElement("Member"); p != nullptr;
       p = p->NextSiblingElement()) {
    const char* pSep = "";
    for (const char* pName : {"MemberID", "MemberShortName", "MemberName"}) {
      const TiXmlElement* pChild = p->FirstChildElement(pName);
      strOut += pSep;
      AddText(pChild != nullptr ? pChild->GetText() : nullptr, &strOut);
      pSep = "|";
    }
    strOut += "\n";
  }
  return strOut;
}

std::string MemberWalk(const std::string& strBytes, bool* pbAccepted) {
  struct Collect : IMemberElementSink {
    std::string strOut;
    void OnMember(const MemberElementTexts& texts) override {
      const char* pSep = "";
      for (const MemberChildText* pText :
           {&texts.stId, &texts.stShortName, &texts.stName}) {
        strOut += pSep;
        // The text comes as pointer and length, so a terminated copy is made. A null pointer stays
        // null and is shown as a dash, not as an empty text.
        const std::string strText =
            pText->pText != nullptr ? std::string(pText->pText, pText->nText)
                                    : std::string();
        AddText(pText->pText != nullptr ? strText.c_str() : nullptr, &strOut);
        pSep = "|";
      }
      strOut += "\n";
    }
  } collect;
  const MemberWalkResult result =
      WalkMemberBytes(strBytes.data(), strBytes.size(), &collect);
  *pbAccepted = result.eError == MEMBER_XML_OK;
  // Whatever the sink has gathered is dropped when the walk fails.
  if (!*pbAccepted) return "";
  return result.bRoot ? collect.strOut : "no root";
}

bool TinyXmlParse(const std::string& strBytes, TiXmlDocument* pDoc) {
  std::string strText;
  strText.reserve(strBytes.size() + 16);
  for (size_t i = 0; i < strBytes.size() && strBytes[i] != 0; ++i) {
    if (strBytes[i] == '\r') {
      strText += '\n';
      // Skipping the LF after a CR keeps the pair as one line end: CR LF CR becomes two LF, not
      // three.
      if (i + 1 < strBytes.size() && strBytes[i + 1] == '\n') ++i;
    } else {
      strText += strBytes[i];
    }
  }
  strText.append(16, '\0');
  pDoc->Parse(strText.c_str(), nullptr, TIXML_ENCODING_UTF8);
  // LoadFile refuses an empty file before parsing.
  return !strBytes.empty() && !pDoc->Error();
}

bool HasLongDecimalReference(const std::string& s) {
  for (size_t i = s.find("&#"); i != std::string::npos;
       i = s.find("&#", i + 1)) {
    size_t n = 0;
    while (i + 2 + n < s.size() && s[i + 2 + n] >= '0' && s[i + 2 + n] <= '9')
      ++n;
    // Nine digits reach at most 999999999, which fits in 32 bits; ten can pass 4294967295. Leading
    // zeros count as digits, so &#0000000065; is reported as well.
    if (n >= 10) return true;
  }
  return false;
}

}  // namespace tavrink_test
