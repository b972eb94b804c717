#include "member_feed/member_xml.h"

#include <cassert>
#include <cstdio>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

#include "member_feed/name_set.h"
#include "platform/platform.h"

namespace {

const char kNoMemory[] = "not enough memory";

// The largest member file read: a size past 2 GiB (what a directory or a
// device may report) is no member file that the host's address space holds.
const long kMaxMemberFileBytes = 0x7FFFFFFEL;

// The parser's character classes, those of TinyXML in the C locale:
// whitespace is space, tab, LF, VT, FF and CR; a name begins with an ASCII
// letter, '_' or any byte from 0x7F up, and goes on with those, digits,
// '-', '.' and ':'.
inline bool IsSpace(unsigned char c) { return c == ' ' || (c >= 9 && c <= 13); }
inline bool IsNameStart(unsigned char c) {
  return c >= 0x7F || static_cast<unsigned char>((c | 0x20) - 'a') < 26 ||
         c == '_';
}
inline bool IsNameChar(unsigned char c) {
  return IsNameStart(c) || static_cast<unsigned char>(c - '0') < 10 ||
         c == '-' || c == '.' || c == ':';
}

inline const unsigned char* U(const char* p) {
  return reinterpret_cast<const unsigned char*>(p);
}

// Whitespace as the parser skips it between markup: besides the whitespace
// bytes, the UTF-8 sequences EF BB BF (a byte-order mark), EF BF BE and
// EF BF BF.
inline const char* SkipSpace(const char* p) {
  for (;;) {
    const unsigned char* u = U(p);
    if (u[0] == 0xEF && ((u[1] == 0xBB && u[2] == 0xBF) ||
                         (u[1] == 0xBF && (u[2] == 0xBE || u[2] == 0xBF)))) {
      p += 3;
    } else if (IsSpace(u[0])) {
      ++p;
    } else {
      return p;
    }
  }
}

// True when the text at p begins with pTag (ASCII); bIgnoreCase for ASCII
// letters only.
inline bool StartsWith(const char* p, const char* pTag, bool bIgnoreCase) {
  for (; *pTag != 0; ++p, ++pTag) {
    unsigned char a = static_cast<unsigned char>(*p);
    unsigned char b = static_cast<unsigned char>(*pTag);
    if (bIgnoreCase) {
      if (a >= 'A' && a <= 'Z') a += 'a' - 'A';
      if (b >= 'A' && b <= 'Z') b += 'a' - 'A';
    }
    if (a != b || a == 0) return false;
  }
  return true;
}

// The bytes a sequence's first byte announces: 2 for C2-DF, 3 for E0-EF, 4
// for F0-F4, else 1. The parser takes that many bytes as one character,
// whatever they are; the text's end stops it.
inline int SequenceLength(unsigned char c) {
  if (c < 0xC2) return 1;
  if (c < 0xE0) return 2;
  if (c < 0xF0) return 3;
  return c < 0xF5 ? 4 : 1;
}

// Writes the code point as UTF-8 the parser's way (surrogates included, up
// to U+1FFFFF; nothing for a larger value); the number of bytes written.
inline int PutCodePoint(uint32_t u, char* pOut) {
  if (u < 0x80) {
    pOut[0] = static_cast<char>(u);
    return 1;
  }
  if (u < 0x800) {
    pOut[0] = static_cast<char>(0xC0 | (u >> 6));
    pOut[1] = static_cast<char>(0x80 | (u & 0x3F));
    return 2;
  }
  if (u < 0x10000) {
    pOut[0] = static_cast<char>(0xE0 | (u >> 12));
    pOut[1] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    pOut[2] = static_cast<char>(0x80 | (u & 0x3F));
    return 3;
  }
  if (u < 0x200000) {
    pOut[0] = static_cast<char>(0xF0 | (u >> 18));
    pOut[1] = static_cast<char>(0x80 | ((u >> 12) & 0x3F));
    pOut[2] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    pOut[3] = static_cast<char>(0x80 | (u & 0x3F));
    return 4;
  }
  return 0;
}

// A reference at p ('&'): writes what it stands for at *ppOut and returns
// the position after it; null when the parser takes it as an error.
//  - "&#x...;" and "&#...;" run to the next ';' anywhere in the rest of the
//    text; the digits are read backwards from there to the nearest 'x' (or
//    '#'), and any other byte on the way is an error. The value is summed
//    in 32 bits, as TinyXML does on the 32-bit target;
//  - the five named entities, case-sensitive;
//  - any other '&' stands for nothing and is dropped.
const char* ReadReference(const char* p, char** ppOut) {
  if (p[1] == '#' && p[2] != 0) {
    const bool bHex = p[2] == 'x';
    if (bHex && p[3] == 0) return nullptr;
    const char* pEnd = strchr(p + (bHex ? 3 : 2), ';');
    if (pEnd == nullptr) return nullptr;
    uint32_t u = 0, nMult = 1;
    for (const char* q = pEnd - 1; *q != (bHex ? 'x' : '#'); --q) {
      const unsigned char c = static_cast<unsigned char>(*q);
      uint32_t nDigit;
      if (c >= '0' && c <= '9') {
        nDigit = c - '0';
      } else if (bHex && c >= 'a' && c <= 'f') {
        nDigit = c - 'a' + 10;
      } else if (bHex && c >= 'A' && c <= 'F') {
        nDigit = c - 'A' + 10;
      } else {
        return nullptr;
      }
      u += nMult * nDigit;
      nMult *= bHex ? 16 : 10;
    }
    *ppOut += PutCodePoint(u, *ppOut);
    return pEnd + 1;
  }
  static const struct {
    const char* pName;
    size_t nName;
    char c;
  } kEntities[] = {{"&amp;", 5, '&'},
                   {"&lt;", 4, '<'},
                   {"&gt;", 4, '>'},
                   {"&quot;", 6, '"'},
                   {"&apos;", 6, '\''}};
  for (const auto& e : kEntities) {
    if (strncmp(p, e.pName, e.nName) == 0) {
      *(*ppOut)++ = e.c;
      return p + e.nName;
    }
  }
  return p + 1;
}

// One character of text at p, written at *ppOut: a reference, or the bytes
// of one sequence. Null on a bad reference.
inline const char* ReadChar(const char* p, char** ppOut) {
  const unsigned char c = static_cast<unsigned char>(*p);
  if (c == '&') return ReadReference(p, ppOut);
  const int n = SequenceLength(c);
  *(*ppOut)++ = *p++;
  for (int i = 1; i < n && *p != 0; ++i) *(*ppOut)++ = *p++;
  return p;
}

}  // namespace

uint64_t MemberXmlNameWork() { return NameSet::Work(); }

// One parse of a document's text. The stack holds the document (level 0)
// and the open elements; each frame remembers its last child element, to
// link the next, and whether any child node came yet, which decides whether
// a text is its element's text.
class CMemberXmlDocument::CParser {
 public:
  // pTexts holds nTexts bytes: as many as the text has, its terminator
  // included.
  CParser(CMemberXmlDocument* pDoc, const char* pText, char* pTexts,
          size_t nTexts)
      : m_pDoc(pDoc),
        m_pBegin(pText),
        m_pCursor(pText),
        m_iLine(1),
        m_iColumn(1),
        m_pTexts(pTexts),
        m_pTextsEnd(pTexts + nTexts),
        m_nDepth(0),
        m_names(this) {
    // A byte-order mark takes no column.
    if (StartsWith(pText, "\xEF\xBB\xBF", false)) m_pCursor += 3;
    m_stack[0] = Frame{-1, -1, false};
  }

  bool Run();

 private:
  struct Frame {
    int32_t iElement;    // -1 for the document
    int32_t iLastChild;  // the last child element so far, or -1
    bool bHasChild;      // any node linked under it yet
  };

  bool Fail(const char* pError, const char* p,
            MemberXmlError eError = MEMBER_XML_MALFORMED) {
    int iLine, iColumn;
    Locate(p, &iLine, &iColumn);
    return m_pDoc->Fail(eError, pError, iLine, iColumn);
  }
  // The same, for the steps that answer with a position.
  const char* Stop(const char* pError, const char* p,
                   MemberXmlError eError = MEMBER_XML_MALFORMED) {
    Fail(pError, p, eError);
    return nullptr;
  }
  // Checks, in builds with assertions, the bound that the texts rely on:
  // what is written for the text read up to p ends no later than p does in
  // the file's text, so it never passes the text being read nor the
  // buffer's end.
  void CheckTextBound(const char* pOut, const char* p) const {
    assert(pOut - m_pTexts <= p - m_pBegin);
    assert(pOut < m_pTextsEnd);
    (void)pOut;
    (void)p;
  }
  // Line and column of p, counted on from the last position asked for:
  // positions come in document order, so the text is counted once.
  void Locate(const char* p, int* pLine, int* pColumn) {
    if (p < m_pCursor) {
      m_pCursor = m_pBegin;
      m_iLine = m_iColumn = 1;
    }
    const char* q = m_pCursor;
    for (;;) {
      const void* pLf = memchr(q, '\n', static_cast<size_t>(p - q));
      if (pLf == nullptr) break;
      q = static_cast<const char*>(pLf) + 1;
      ++m_iLine;
      m_iColumn = 1;
    }
    for (; q < p; ++q)
      if ((static_cast<unsigned char>(*q) & 0xC0) != 0x80) ++m_iColumn;
    m_pCursor = p;
    *pLine = m_iLine;
    *pColumn = m_iColumn;
  }

  // Starts the element whose '<' is at p; the position after its start tag,
  // or null on an error. Empty elements are closed at once.
  const char* StartElement(const char* p);
  // The end tag at p ("</") of the innermost open element; the position
  // after it, or null on an error.
  const char* EndElement(const char* p);
  // Character data at p up to the next '<' (whitespace condensed,
  // references decoded), or a CDATA section; stored as the element's text
  // when it is the element's first child. The position of the next markup,
  // or null when the text is not well-formed or the input ends in it.
  const char* Text(const char* p);
  const char* CData(const char* p);
  // A node that only has to parse: the position after it, or null where
  // TinyXML returns none (a cut declaration, a bad attribute in it).
  const char* Declaration(const char* p);
  static const char* Comment(const char* p);
  static const char* Unknown(const char* p);
  // One attribute at p: its name and the position after its value, or
  // null when it is not well-formed.
  static const char* Attribute(const char* p, std::string_view* pName);
  static const char* QuotedValue(const char* p, char cQuote);

  // Keeps the text written at m_pTexts + m_nTexts as the innermost open
  // element's when it is that element's first child.
  void TakeText(char* pEnd, bool bBlankDrops);

  CMemberXmlDocument* m_pDoc;
  const char* m_pBegin;
  const char* m_pCursor;
  int m_iLine;
  int m_iColumn;
  char* m_pTexts;
  char* m_pTextsEnd;
  size_t m_nTexts = 0;
  int m_nDepth;
  Frame m_stack[kMaxMemberNesting + 1];
  NameSet m_names;  // a start tag's attribute names past the first eight
};

bool CMemberXmlDocument::CParser::Run() {
  const char* p = m_pBegin;
  if (*p == 0)
    return m_pDoc->Fail(MEMBER_XML_MALFORMED, "the file holds no text", 0, 0);
  p = SkipSpace(p);
  while (true) {
    Frame& frame = m_stack[m_nDepth];
    if (*p == 0) {
      if (m_nDepth == 0) break;
      return Fail("the file ends inside an element", p);
    }
    if (*p != '<') {
      // Outside the root, anything but markup ends the document.
      if (m_nDepth == 0) break;
      p = Text(p);
      if (p == nullptr) return false;
    } else if (m_nDepth > 0 && p[1] == '/') {
      p = EndElement(p);
      if (p == nullptr) return false;
    } else if (StartsWith(p, "<?xml", true)) {
      frame.bHasChild = true;
      const char* pStart = p;
      p = Declaration(p);
      if (p == nullptr) {
        if (m_nDepth == 0) break;  // TinyXML stops there, without an error
        return Fail("declaration not well-formed", pStart);
      }
    } else if (StartsWith(p, "<!--", false)) {
      frame.bHasChild = true;
      p = Comment(p);
    } else if (StartsWith(p, "<![CDATA[", false)) {
      const char* pStart = p;
      if (m_nDepth == 0) frame.bHasChild = true;
      p = CData(p);
      if (p == nullptr) {
        if (m_nDepth == 0) break;  // TinyXML stops there, without an error
        return Fail("CDATA section not closed", pStart);
      }
    } else if (IsNameStart(static_cast<unsigned char>(p[1]))) {
      frame.bHasChild = true;
      p = StartElement(p);
      if (p == nullptr) return false;
    } else {
      frame.bHasChild = true;
      p = Unknown(p);
    }
    p = SkipSpace(p);
  }
  if (!m_stack[0].bHasChild) {
    return *p == 0 ? m_pDoc->Fail(MEMBER_XML_MALFORMED,
                                  "the file holds no markup", 0, 0)
                   : Fail("markup expected", p);
  }
  return true;
}

const char* CMemberXmlDocument::CParser::StartElement(const char* p) {
  if (m_nDepth == kMaxMemberNesting)
    return Stop(m_pDoc->m_szNesting, p, MEMBER_XML_TOO_DEEP);
  std::vector<CMemberXmlElement>& vecElements = m_pDoc->m_vecElements;
  const int32_t iElement = static_cast<int32_t>(vecElements.size());
  vecElements.emplace_back();
  CMemberXmlElement& element = vecElements.back();
  element.m_pText = nullptr;
  element.m_iFirstChild = element.m_iNextSibling = 0;
  Locate(p, &element.m_iLine, &element.m_iColumn);

  const char* pName = SkipSpace(p + 1);
  const char* q = pName;
  if (!IsNameStart(static_cast<unsigned char>(*q)))
    return Stop("element name expected", q);
  while (IsNameChar(static_cast<unsigned char>(*q))) ++q;
  if (*q == 0) return Stop("the file ends inside a start tag", q);
  element.m_pName = pName;
  element.m_nName = static_cast<uint32_t>(q - pName);

  Frame& parent = m_stack[m_nDepth];
  if (parent.iLastChild >= 0) {
    vecElements[parent.iLastChild].m_iNextSibling =
        iElement - parent.iLastChild;
  } else if (parent.iElement >= 0) {
    vecElements[parent.iElement].m_iFirstChild = iElement - parent.iElement;
  }
  parent.iLastChild = iElement;

  // Attributes are read for their form only; a name may not come twice.
  // The first few are compared directly, more through a set.
  std::string_view names[8];
  size_t nNames = 0;
  m_names.Clear();
  p = q;
  for (;;) {
    p = SkipSpace(p);
    if (*p == 0) return Stop("the file ends inside a start tag", p);
    if (*p == '/') {
      if (p[1] != '>') return Stop("'>' expected after '/'", p + 1);
      return p + 2;  // an empty element: closed at once
    }
    if (*p == '>') break;
    std::string_view name;
    const char* pAttribute = p;
    p = Attribute(p, &name);
    if (p == nullptr || *p == 0)
      return Stop("attribute not well-formed", pAttribute);
    bool bTwice = false;
    for (size_t i = 0; i < nNames && !bTwice; ++i) bTwice = names[i] == name;
    if (!bTwice && nNames == 8) bTwice = !m_names.Insert(name);
    if (bTwice) return Stop("attribute given twice", pAttribute);
    if (nNames < 8) names[nNames++] = name;
  }
  m_stack[++m_nDepth] = Frame{iElement, -1, false};
  return p + 1;
}

const char* CMemberXmlDocument::CParser::EndElement(const char* p) {
  const CMemberXmlElement& element =
      m_pDoc->m_vecElements[m_stack[m_nDepth].iElement];
  const char* q = p + 2;
  if (strncmp(q, element.m_pName, element.m_nName) == 0) {
    q = SkipSpace(q + element.m_nName);
    if (*q == '>') {
      --m_nDepth;
      return q + 1;
    }
  }
  return Stop("end tag does not match its start tag", p);
}

void CMemberXmlDocument::CParser::TakeText(char* pEnd, bool bBlankDrops) {
  Frame& frame = m_stack[m_nDepth];
  if (frame.bHasChild) return;
  char* pStart = m_pTexts + m_nTexts;
  if (bBlankDrops) {
    // Character data of whitespace alone (written as references) is no
    // node: what follows it may still be the first child.
    const char* q = pStart;
    while (q < pEnd && IsSpace(static_cast<unsigned char>(*q))) ++q;
    if (q == pEnd) return;
  }
  frame.bHasChild = true;
  *pEnd = 0;
  m_pDoc->m_vecElements[frame.iElement].m_pText = pStart;
  m_nTexts += static_cast<size_t>(pEnd - pStart) + 1;
}

// The element texts take no more room than the file's text: each is at
// most as long as the bytes it is read from (a reference is longer than
// what it stands for; a run of whitespace becomes one space), and its
// terminator is paid for by the '<' behind it. Each text is written at the
// end of the kept ones whether it is kept or not, so that writing never
// passes the text being read.
const char* CMemberXmlDocument::CParser::Text(const char* p) {
  char* pOut = m_pTexts + m_nTexts;
  bool bSpace = false;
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
    } else {
      const char* pChar = p;
      p = ReadChar(p, &pOut);
      if (p == nullptr) return Stop("reference not well-formed", pChar);
    }
    CheckTextBound(pOut, p);
  }
  // TinyXML takes text that the input's end follows right after a '<' for
  // an error.
  if (p[1] == 0) return Stop("the file ends inside an element", p + 1);
  TakeText(pOut, true);
  return p;
}

const char* CMemberXmlDocument::CParser::CData(const char* p) {
  p += 9;  // "<![CDATA["
  const char* pEnd = strstr(p, "]]>");
  if (pEnd == nullptr || pEnd[3] == 0) return nullptr;
  if (m_nDepth > 0) {
    Frame& frame = m_stack[m_nDepth];
    if (!frame.bHasChild) {
      char* pOut = m_pTexts + m_nTexts;
      CheckTextBound(pOut + (pEnd - p), pEnd);
      memcpy(pOut, p, static_cast<size_t>(pEnd - p));
      TakeText(pOut + (pEnd - p), false);
    }
  }
  m_stack[m_nDepth].bHasChild = true;
  return pEnd + 3;
}

const char* CMemberXmlDocument::CParser::Declaration(const char* p) {
  p += 5;  // "<?xml"
  while (*p != 0) {
    if (*p == '>') return p + 1;
    p = SkipSpace(p);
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

const char* CMemberXmlDocument::CParser::Comment(const char* p) {
  const char* pEnd = strstr(p + 4, "-->");
  return pEnd != nullptr ? pEnd + 3 : p + strlen(p);
}

const char* CMemberXmlDocument::CParser::Unknown(const char* p) {
  const char* pEnd = strchr(p + 1, '>');
  return pEnd != nullptr ? pEnd + 1 : p + strlen(p);
}

const char* CMemberXmlDocument::CParser::Attribute(const char* p,
                                                   std::string_view* pName) {
  p = SkipSpace(p);
  const char* pStart = p;
  if (!IsNameStart(static_cast<unsigned char>(*p))) return nullptr;
  while (IsNameChar(static_cast<unsigned char>(*p))) ++p;
  if (*p == 0) return nullptr;
  *pName = std::string_view(pStart, static_cast<size_t>(p - pStart));
  p = SkipSpace(p);
  if (*p != '=') return nullptr;
  p = SkipSpace(p + 1);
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

const char* CMemberXmlDocument::CParser::QuotedValue(const char* p,
                                                     char cQuote) {
  // References are decoded as in text, to find the bad ones; the value is
  // not kept. A sequence's first byte takes its following bytes with it,
  // a quote among them too.
  char szChar[8];
  while (*p != 0 && *p != cQuote) {
    char* pOut = szChar;
    p = ReadChar(p, &pOut);
    if (p == nullptr) return nullptr;
  }
  if (*p == 0 || p[1] == 0) return nullptr;
  return p + 1;
}

CMemberXmlDocument::CMemberXmlDocument()
    : m_eError(MEMBER_XML_OK),
      m_pError(nullptr),
      m_iErrorLine(0),
      m_iErrorColumn(0) {
  snprintf(m_szNesting, sizeof(m_szNesting),
           "elements nest deeper than %d levels", kMaxMemberNesting);
}

CMemberXmlDocument::~CMemberXmlDocument() = default;

void CMemberXmlDocument::Clear() {
  m_pText.reset();
  m_pTexts.reset();
  std::vector<CMemberXmlElement>().swap(m_vecElements);
  m_eError = MEMBER_XML_OK;
  m_pError = nullptr;
  m_iErrorLine = m_iErrorColumn = 0;
}

bool CMemberXmlDocument::Fail(MemberXmlError eError, const char* pError,
                              int iLine, int iColumn) {
  m_eError = eError;
  m_pError = pError;
  m_iErrorLine = iLine;
  m_iErrorColumn = iColumn;
  return false;
}

const CMemberXmlElement* CMemberXmlDocument::RootElement() const {
  return m_vecElements.empty() ? nullptr : &m_vecElements[0];
}

const CMemberXmlElement* CMemberXmlElement::FirstChildElement(
    const char* pName) const {
  const size_t nName = strlen(pName);
  for (const CMemberXmlElement* p = FirstChildElement(); p != nullptr;
       p = p->NextSiblingElement()) {
    if (p->m_nName == nName && memcmp(p->m_pName, pName, nName) == 0) return p;
  }
  return nullptr;
}

bool CMemberXmlDocument::LoadFile(const char* pPath) {
  Clear();
  FILE* pFile = PlatformOpenBinary(pPath);
  if (pFile == nullptr)
    return Fail(MEMBER_XML_NO_FILE, "the file cannot be opened", 0, 0);
  long nLength = -1;
  if (fseek(pFile, 0, SEEK_END) == 0) nLength = ftell(pFile);
  if (nLength <= 0 || nLength > kMaxMemberFileBytes ||
      fseek(pFile, 0, SEEK_SET) != 0) {
    fclose(pFile);
    return Fail(MEMBER_XML_NO_FILE,
                nLength == 0 ? "the file is empty" : "the file cannot be read",
                0, 0);
  }
  const size_t nBytes = static_cast<size_t>(nLength);
  m_pText.reset(new (std::nothrow) char[nBytes + 1]);
  if (!m_pText) {
    fclose(pFile);
    return Fail(MEMBER_XML_NO_MEMORY, kNoMemory, 0, 0);
  }
  const size_t nRead = fread(m_pText.get(), 1, nBytes, pFile);
  fclose(pFile);
  if (nRead != nBytes) {
    Clear();
    return Fail(MEMBER_XML_NO_FILE, "the file cannot be read", 0, 0);
  }
  return ParseText(nBytes);
}

bool CMemberXmlDocument::Parse(const char* pBytes, size_t nBytes) {
  Clear();
  if (nBytes > static_cast<size_t>(kMaxMemberFileBytes))
    return Fail(MEMBER_XML_NO_FILE, "the file cannot be read", 0, 0);
  m_pText.reset(new (std::nothrow) char[nBytes + 1]);
  if (!m_pText) return Fail(MEMBER_XML_NO_MEMORY, kNoMemory, 0, 0);
  memcpy(m_pText.get(), pBytes, nBytes);
  return ParseText(nBytes);
}

bool CMemberXmlDocument::ParseText(size_t nBytes) {
  // Line ends as TinyXML's file reader makes them, up to the first zero
  // byte.
  char* pText = m_pText.get();
  pText[nBytes] = 0;
  const char* pIn = pText;
  char* pOut = pText;
  while (*pIn != 0) {
    if (*pIn == '\r') {
      *pOut++ = '\n';
      if (*++pIn == '\n') ++pIn;
    } else {
      *pOut++ = *pIn++;
    }
  }
  *pOut = 0;
  const size_t nText = static_cast<size_t>(pOut - pText);

  bool bParsed = false;
  try {
    m_pTexts.reset(new char[nText + 1]);
    CParser parser(this, pText, m_pTexts.get(), nText + 1);
    bParsed = parser.Run();
  } catch (const std::bad_alloc&) {
    Clear();
    return Fail(MEMBER_XML_NO_MEMORY, kNoMemory, 0, 0);
  }
  if (!bParsed) {
    const MemberXmlError eError = m_eError;
    const char* pError = m_pError;
    const int iLine = m_iErrorLine, iColumn = m_iErrorColumn;
    Clear();
    return Fail(eError, pError, iLine, iColumn);
  }
  return true;
}
