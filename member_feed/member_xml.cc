#include "member_feed/member_xml.h"

#include <cstring>
#include <new>
#include <utility>

#include "member_feed/name_set.h"
#include "member_feed/xml_chars.h"
#include "member_feed/xml_parser.h"
#include "member_feed/xml_text.h"

using member_xml::CXmlParser;

uint64_t MemberXmlNameWork() { return NameSet::Work(); }

// The parser's sink for a whole document: every element into the array,
// linked to its parent's previous child, with its place in the text; every
// element's text into the texts block, one after the other.
class CMemberXmlDocument::CBuilder {
 public:
  CBuilder(CMemberXmlDocument* pDoc, const char* pText, char* pTexts)
      : m_pDoc(pDoc),
        m_pBegin(pText),
        m_pCursor(pText),
        m_pTexts(pTexts),
        m_pNext(pTexts) {
    // A byte-order mark takes no column.
    if (member_xml::StartsWith(pText, "\xEF\xBB\xBF", false)) m_pCursor += 3;
    m_stack[0] = Open{-1, -1};
  }

  bool Fail(MemberXmlError eError, const char* pError, const char* p) {
    int iLine = 0, iColumn = 0;
    if (p != nullptr) Locate(p, &iLine, &iColumn);
    return m_pDoc->Fail(eError, pError, iLine, iColumn);
  }

  void StartElement(const char* pTag, const char* pName, size_t nName,
                    int iDepth, bool* pbText) {
    std::vector<CMemberXmlElement>& vecElements = m_pDoc->m_vecElements;
    const int32_t iElement = static_cast<int32_t>(vecElements.size());
    vecElements.emplace_back();
    CMemberXmlElement& element = vecElements.back();
    element.m_pName = pName;
    element.m_nName = static_cast<uint32_t>(nName);
    element.m_pText = nullptr;
    element.m_iFirstChild = element.m_iNextSibling = 0;
    Locate(pTag, &element.m_iLine, &element.m_iColumn);

    Open& parent = m_stack[iDepth - 1];
    if (parent.iLastChild >= 0) {
      vecElements[parent.iLastChild].m_iNextSibling =
          iElement - parent.iLastChild;
    } else if (parent.iElement >= 0) {
      vecElements[parent.iElement].m_iFirstChild = iElement - parent.iElement;
    }
    parent.iLastChild = iElement;
    m_stack[iDepth] = Open{iElement, -1};
    m_iDepth = iDepth;
    *pbText = true;
  }

  // Each text is written at the end of the kept ones: it is no longer than
  // the bytes it is read from and its terminator is paid for by the '<'
  // behind it, so the block, as large as the file's text, never overflows.
  char* TextOut(char*) { return m_pNext; }

  void TakeText(char* pText, char* pEnd) {
    *pEnd = 0;
    m_pDoc->m_vecElements[m_stack[m_iDepth].iElement].m_pText = pText;
    m_pNext = pEnd + 1;
  }

  void EndElement(int iDepth) { m_iDepth = iDepth - 1; }

 private:
  struct Open {
    int32_t iElement;    // -1 for the document
    int32_t iLastChild;  // the last child element so far, or -1
  };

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

  CMemberXmlDocument* m_pDoc;
  const char* m_pBegin;
  const char* m_pCursor;
  int m_iLine = 1;
  int m_iColumn = 1;
  char* m_pTexts;
  char* m_pNext;
  int m_iDepth = 0;  // the innermost open element's
  Open m_stack[kMaxMemberNesting + 1];
};

CMemberXmlDocument::CMemberXmlDocument()
    : m_eError(MEMBER_XML_OK),
      m_pError(nullptr),
      m_iErrorLine(0),
      m_iErrorColumn(0) {}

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
  member_xml::XmlText text = member_xml::ReadXmlFile(pPath);
  if (!text.pText) return Fail(text.eError, text.pError, 0, 0);
  m_pText = std::move(text.pText);
  return ParseText(text.nText);
}

bool CMemberXmlDocument::Parse(const char* pBytes, size_t nBytes) {
  Clear();
  member_xml::XmlText text = member_xml::CopyXmlBytes(pBytes, nBytes);
  if (!text.pText) return Fail(text.eError, text.pError, 0, 0);
  m_pText = std::move(text.pText);
  return ParseText(text.nText);
}

bool CMemberXmlDocument::ParseText(size_t nText) {
  bool bParsed = false;
  try {
    m_pTexts.reset(new char[nText + 1]);
    CBuilder builder(this, m_pText.get(), m_pTexts.get());
    CXmlParser<CBuilder> parser(&builder, m_pText.get());
    bParsed = parser.Run();
  } catch (const std::bad_alloc&) {
    Clear();
    return Fail(MEMBER_XML_NO_MEMORY, member_xml::kNoMemory, 0, 0);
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
