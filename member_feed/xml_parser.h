// The one parse of the member file's text, shared by the document reader
// (member_xml.h) and the member loader (member_walk.h), so that the module's
// records and the host program's reading come from the same accepted
// documents, elements and texts (docs/decisions.md lists the rules). It
// parses in one loop with an explicit stack of at most kMaxMemberNesting
// open elements, never reads past the text's terminator, and hands what it
// finds to its sink as it goes; the sink decides what to keep.
//
// A Sink provides:
//   bool Fail(MemberXmlError eError, const char* pError, const char* p);
//       the parse stops: why, and where (p, or null for no place); false.
//   void StartElement(const char* pTag, const char* pName, size_t nName,
//                     int iDepth, bool* pbText);
//       a start tag at pTag ('<') whose name was read; iDepth 1 for the
//       root. *pbText (false on entry): set it when the element's text is
//       wanted. Its attributes are checked after.
//   char* TextOut(char* pSource);
//       where a wanted text read from pSource on is to be written: it never
//       grows past what has been read of the source (see Text below), so
//       pSource itself serves.
//   void TakeText(char* pText, char* pEnd);
//       the text written at [pText, pEnd) is the innermost open element's.
//   void EndElement(int iDepth);
//       the innermost open element, at iDepth, is closed (an empty one right
//       after its start).
// A sink may throw std::bad_alloc, as the attribute-name table may: the
// parse has then kept nothing of its own.
#ifndef TAVRINK_MEMBER_FEED_XML_PARSER_H_
#define TAVRINK_MEMBER_FEED_XML_PARSER_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "member_feed/member_xml.h"
#include "member_feed/name_set.h"
#include "member_feed/xml_chars.h"

namespace member_xml {

template <class Sink>
class CXmlParser {
 public:
  // pText: the file's text (xml_text.h), zero-terminated. Texts are
  // written into it where the sink says so, never over markup still to be
  // read.
  CXmlParser(Sink* pSink, char* pText)
      : m_pSink(pSink), m_pBegin(pText), m_nDepth(0), m_names(this) {
    m_stack[0] = Frame{nullptr, 0, false, false};
  }

  // True when the text is a document TinyXML accepts that nests no deeper
  // than kMaxMemberNesting; otherwise the sink's Fail was called.
  bool Run();

 private:
  // The document (level 0) and the open elements. bHasChild: a node came
  // under it yet (or its text is not wanted), so no later text is its text.
  struct Frame {
    const char* pName;
    uint32_t nName;
    bool bHasChild;
    bool bWantsText;
  };

  char* Stop(const char* pError, const char* p,
             MemberXmlError eError = MEMBER_XML_MALFORMED) {
    m_pSink->Fail(eError, pError, p);
    return nullptr;
  }

  // Starts the element whose '<' is at p; the position after its start
  // tag, or null on an error. Empty elements are closed at once.
  char* StartElement(char* p);
  // The end tag at p ("</") of the innermost open element; the position
  // after it, or null on an error.
  char* EndElement(char* p);
  // Character data at p up to the next '<' (whitespace condensed,
  // references decoded), or a CDATA section; given to the sink when it is
  // its element's first child and wanted. The position of the next markup,
  // or null when the text is not well-formed or the input ends in it.
  char* Text(char* p);
  char* CData(char* p);
  // A node that only has to parse: the position after it, or null where
  // TinyXML returns none (a cut declaration, a bad attribute in it).
  static char* Declaration(char* p);
  static char* Comment(char* p);
  static char* Unknown(char* p);
  // One attribute at p: its name and the position after its value, or
  // null when it is not well-formed.
  static char* Attribute(char* p, std::string_view* pName);
  static char* QuotedValue(char* p, char cQuote);

  Sink* m_pSink;
  char* m_pBegin;
  int m_nDepth;
  Frame m_stack[kMaxMemberNesting + 1];
  NameSet m_names;  // a start tag's attribute names past the first eight
};

// The parser works on the text in place; the character rules read const
// text.
inline char* Mutable(const char* p) { return const_cast<char*>(p); }

template <class Sink>
bool CXmlParser<Sink>::Run() {
  char* p = m_pBegin;
  if (*p == 0)
    return m_pSink->Fail(MEMBER_XML_MALFORMED, "the file holds no text",
                         nullptr);
  p = Mutable(SkipSpace(p));
  while (true) {
    Frame& frame = m_stack[m_nDepth];
    if (*p == 0) {
      if (m_nDepth == 0) break;
      return m_pSink->Fail(MEMBER_XML_MALFORMED,
                           "the file ends inside an element", p);
    }
    if (*p != '<') {
      // Outside the root, anything but markup ends the document.
      if (m_nDepth == 0) break;
      p = Text(p);
      if (p == nullptr) return false;
    } else if (m_nDepth > 0 && p[1] == '/') {
      p = EndElement(p);
      if (p == nullptr) return false;
    } else if (IsNameStart(static_cast<unsigned char>(p[1]))) {
      // An element: before the other markup, which all begins with "<!" or
      // "<?"; only "<?xml" could be taken for a name's start, and 'x' is
      // not '?'.
      frame.bHasChild = true;
      p = StartElement(p);
      if (p == nullptr) return false;
    } else if (StartsWith(p, "<?xml", true)) {
      frame.bHasChild = true;
      char* pStart = p;
      p = Declaration(p);
      if (p == nullptr) {
        if (m_nDepth == 0) break;  // TinyXML stops there, without an error
        return m_pSink->Fail(MEMBER_XML_MALFORMED,
                             "declaration not well-formed", pStart);
      }
    } else if (StartsWith(p, "<!--", false)) {
      frame.bHasChild = true;
      p = Comment(p);
    } else if (StartsWith(p, "<![CDATA[", false)) {
      char* pStart = p;
      if (m_nDepth == 0) frame.bHasChild = true;
      p = CData(p);
      if (p == nullptr) {
        if (m_nDepth == 0) break;  // TinyXML stops there, without an error
        return m_pSink->Fail(MEMBER_XML_MALFORMED, "CDATA section not closed",
                             pStart);
      }
    } else {
      frame.bHasChild = true;
      p = Unknown(p);
    }
    p = Mutable(SkipSpace(p));
  }
  if (!m_stack[0].bHasChild) {
    return *p == 0 ? m_pSink->Fail(MEMBER_XML_MALFORMED,
                                   "the file holds no markup", nullptr)
                   : m_pSink->Fail(MEMBER_XML_MALFORMED, "markup expected", p);
  }
  return true;
}

template <class Sink>
char* CXmlParser<Sink>::StartElement(char* p) {
  if (m_nDepth == kMaxMemberNesting)
    return Stop(NestingError(), p, MEMBER_XML_TOO_DEEP);
  char* pName = Mutable(SkipSpace(p + 1));
  char* q = pName;
  if (!IsNameStart(static_cast<unsigned char>(*q)))
    return Stop("element name expected", q);
  while (IsNameChar(static_cast<unsigned char>(*q))) ++q;
  if (*q == 0) return Stop("the file ends inside a start tag", q);
  const size_t nName = static_cast<size_t>(q - pName);
  bool bWantsText = false;
  m_pSink->StartElement(p, pName, nName, m_nDepth + 1, &bWantsText);

  // Attributes are read for their form only; a name may not come twice.
  // The first few are compared directly, more through a set. Only the
  // slots a tag fills are written.
  struct Name {
    const char* p;
    size_t n;
  } names[8];
  size_t nNames = 0;
  m_names.Clear();
  p = q;
  for (;;) {
    p = Mutable(SkipSpace(p));
    if (*p == '>') break;
    if (*p == 0) return Stop("the file ends inside a start tag", p);
    if (*p == '/') {
      if (p[1] != '>') return Stop("'>' expected after '/'", p + 1);
      m_pSink->EndElement(m_nDepth + 1);  // an empty element: closed at once
      return p + 2;
    }
    std::string_view name;
    char* pAttribute = p;
    p = Attribute(p, &name);
    if (p == nullptr || *p == 0)
      return Stop("attribute not well-formed", pAttribute);
    bool bTwice = false;
    for (size_t i = 0; i < nNames && !bTwice; ++i)
      bTwice = names[i].n == name.size() &&
               memcmp(names[i].p, name.data(), name.size()) == 0;
    if (!bTwice && nNames == 8) bTwice = !m_names.Insert(name);
    if (bTwice) return Stop("attribute given twice", pAttribute);
    if (nNames < 8) names[nNames++] = Name{name.data(), name.size()};
  }
  m_stack[++m_nDepth] =
      Frame{pName, static_cast<uint32_t>(nName), !bWantsText, bWantsText};
  return p + 1;
}

template <class Sink>
char* CXmlParser<Sink>::EndElement(char* p) {
  const Frame& frame = m_stack[m_nDepth];
  const char* q = p + 2;
  if (strncmp(q, frame.pName, frame.nName) == 0) {
    q = SkipSpace(q + frame.nName);
    if (*q == '>') {
      m_pSink->EndElement(m_nDepth--);
      return Mutable(q + 1);
    }
  }
  return Stop("end tag does not match its start tag", p);
}

// A wanted text is written where the sink says, at most as long as the
// bytes it is read from (a reference is longer than what it stands for; a
// run of whitespace becomes one space), so that writing never passes the
// text being read. A text that is not wanted, or comes after another node,
// is only checked.
template <class Sink>
char* CXmlParser<Sink>::Text(char* p) {
  Frame& frame = m_stack[m_nDepth];
  if (frame.bHasChild) {
    char szChar[8];
    for (;;) {
      const unsigned char c = static_cast<unsigned char>(*p);
      if (c == '<') break;
      if (c == 0) return Stop("the file ends inside an element", p);
      if (c < 0x80 && c != '&') {
        ++p;
        continue;
      }
      char* pOut = szChar;
      char* pChar = p;
      p = Mutable(ReadChar(p, &pOut));
      if (p == nullptr) return Stop("reference not well-formed", pChar);
    }
    // TinyXML takes text that the input's end follows right after a '<'
    // for an error.
    if (p[1] == 0) return Stop("the file ends inside an element", p + 1);
    return p;
  }
  char* pText = m_pSink->TextOut(p);
  char* pOut = pText;
  bool bSpace = false;
  bool bBlank = true;  // whitespace alone so far, references included
  for (;;) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c == '<') break;
    if (c == 0) return Stop("the file ends inside an element", p);
    if (IsSpace(c)) {
      bSpace = true;
      ++p;
      continue;
    }
    if (bSpace) {
      *pOut++ = ' ';
      bSpace = false;
    }
    if (c < 0x80 && c != '&') {
      *pOut++ = static_cast<char>(c);
      ++p;
      bBlank = false;
    } else {
      char* pChar = p;
      char* pFrom = pOut;
      p = Mutable(ReadChar(p, &pOut));
      if (p == nullptr) return Stop("reference not well-formed", pChar);
      for (; pFrom < pOut && bBlank; ++pFrom)
        bBlank = IsSpace(static_cast<unsigned char>(*pFrom));
    }
  }
  if (p[1] == 0) return Stop("the file ends inside an element", p + 1);
  // Character data of whitespace alone (written as references) is no node:
  // what follows it may still be the first child.
  if (bBlank) return p;
  frame.bHasChild = true;
  m_pSink->TakeText(pText, pOut);
  return p;
}

template <class Sink>
char* CXmlParser<Sink>::CData(char* p) {
  char* pStart = p;
  p += 9;  // "<![CDATA["
  char* pEnd = strstr(p, "]]>");
  if (pEnd == nullptr || pEnd[3] == 0) return nullptr;
  Frame& frame = m_stack[m_nDepth];
  if (m_nDepth > 0 && !frame.bHasChild) {
    char* pText = m_pSink->TextOut(pStart);
    const size_t n = static_cast<size_t>(pEnd - p);
    memmove(pText, p, n);
    m_pSink->TakeText(pText, pText + n);
  }
  frame.bHasChild = true;
  return pEnd + 3;
}

template <class Sink>
char* CXmlParser<Sink>::Declaration(char* p) {
  p += 5;  // "<?xml"
  while (*p != 0) {
    if (*p == '>') return p + 1;
    p = Mutable(SkipSpace(p));
    if (*p == 0) break;
    if (StartsWith(p, "version", true) || StartsWith(p, "encoding", true) ||
        StartsWith(p, "standalone", true)) {
      std::string_view name;
      p = Attribute(p, &name);
      if (p == nullptr) return nullptr;
    } else {
      while (*p != 0 && *p != '>' && !IsSpace(static_cast<unsigned char>(*p)))
        ++p;
    }
  }
  return nullptr;
}

template <class Sink>
char* CXmlParser<Sink>::Comment(char* p) {
  char* pEnd = strstr(p + 4, "-->");
  return pEnd != nullptr ? pEnd + 3 : p + strlen(p);
}

template <class Sink>
char* CXmlParser<Sink>::Unknown(char* p) {
  char* pEnd = strchr(p + 1, '>');
  return pEnd != nullptr ? pEnd + 1 : p + strlen(p);
}

template <class Sink>
char* CXmlParser<Sink>::Attribute(char* p, std::string_view* pName) {
  p = Mutable(SkipSpace(p));
  const char* pStart = p;
  if (!IsNameStart(static_cast<unsigned char>(*p))) return nullptr;
  while (IsNameChar(static_cast<unsigned char>(*p))) ++p;
  if (*p == 0) return nullptr;
  *pName = std::string_view(pStart, static_cast<size_t>(p - pStart));
  p = Mutable(SkipSpace(p));
  if (*p != '=') return nullptr;
  p = Mutable(SkipSpace(p + 1));
  if (*p == 0) return nullptr;
  if (*p == '\'' || *p == '"') return QuotedValue(p + 1, *p);
  // An unquoted value runs to whitespace, '/' or '>'; a quote in it is an
  // error.
  while (*p != 0 && !IsSpace(static_cast<unsigned char>(*p)) && *p != '/' &&
         *p != '>') {
    if (*p == '\'' || *p == '"') return nullptr;
    ++p;
  }
  return p;
}

template <class Sink>
char* CXmlParser<Sink>::QuotedValue(char* p, char cQuote) {
  // References are decoded as in text, to find the bad ones; the value is
  // not kept. A sequence's first byte takes its following bytes with it,
  // a quote among them too.
  char szChar[8];
  while (*p != 0 && *p != cQuote) {
    char* pOut = szChar;
    p = Mutable(ReadChar(p, &pOut));
    if (p == nullptr) return nullptr;
  }
  if (*p == 0 || p[1] == 0) return nullptr;
  return p + 1;
}

}  // namespace member_xml

#endif  // TAVRINK_MEMBER_FEED_XML_PARSER_H_
