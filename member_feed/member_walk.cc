#include "member_feed/member_walk.h"

#include <cstring>
#include <new>
#include <utility>

#include "member_feed/xml_parser.h"
#include "member_feed/xml_text.h"

namespace {

// The parser's sink for the member walk. Only the texts of a member's
// three children are written, in place in the file's text: a text is never
// longer than its bytes, and the bytes behind the parser are not read
// again but for the names of the open elements, which no text overwrites.
class CMemberWalker {
 public:
  explicit CMemberWalker(IMemberElementSink* pSink) : m_pSink(pSink) {}

  bool Fail(MemberXmlError eError, const char* pError, const char*) {
    m_result.eError = eError;
    m_result.pError = pError;
    return false;
  }

  void StartElement(const char*, const char* pName, size_t nName, int iDepth,
                    bool* pbText) {
    if (iDepth == 1) {
      // The root is the first element of the document; later ones at its
      // level are not read.
      m_bInRoot = !m_result.bRoot;
      m_result.bRoot = true;
      return;
    }
    if (!m_bInRoot) return;
    if (iDepth == 2) {
      // Elements before the first "Member" are not members; from it on,
      // every element is one, whatever its name.
      m_bMembers = m_bMembers || Is(pName, nName, "Member");
      m_texts = MemberElementTexts();
      m_nSeen = 0;
      return;
    }
    if (iDepth != 3 || !m_bMembers) return;
    // Of children of the same name the first counts, with or without text.
    unsigned nChild;
    MemberChildText* pText;
    if (Is(pName, nName, "MemberID")) {
      nChild = 1;
      pText = &m_texts.stId;
    } else if (Is(pName, nName, "MemberShortName")) {
      nChild = 2;
      pText = &m_texts.stShortName;
    } else if (Is(pName, nName, "MemberName")) {
      nChild = 4;
      pText = &m_texts.stName;
    } else {
      return;
    }
    if ((m_nSeen & nChild) != 0) return;
    m_nSeen |= nChild;
    m_pWanted = pText;
    *pbText = true;
  }

  char* TextOut(char* pSource) { return pSource; }

  void TakeText(char* pText, char* pEnd) {
    const void* pZero = memchr(pText, 0, static_cast<size_t>(pEnd - pText));
    if (pZero != nullptr) pEnd = static_cast<char*>(const_cast<void*>(pZero));
    m_pWanted->pText = pText;
    m_pWanted->nText = static_cast<size_t>(pEnd - pText);
  }

  void EndElement(int iDepth) {
    if (iDepth == 1) {
      m_bInRoot = false;
    } else if (iDepth == 2 && m_bInRoot && m_bMembers) {
      m_pSink->OnMember(m_texts);
    }
  }

  const MemberWalkResult& Result() const { return m_result; }

 private:
  template <size_t N>
  static bool Is(const char* pName, size_t nName, const char (&szWhat)[N]) {
    return nName == N - 1 && memcmp(pName, szWhat, N - 1) == 0;
  }

  IMemberElementSink* m_pSink;
  MemberWalkResult m_result;
  bool m_bInRoot = false;   // inside the root element
  bool m_bMembers = false;  // the root's first "Member" came
  MemberElementTexts m_texts;
  unsigned m_nSeen = 0;  // the member's children found, one bit each
  MemberChildText* m_pWanted = nullptr;
};

MemberWalkResult Walk(member_xml::XmlText text, IMemberElementSink* pSink,
                      MemberWalkRoom* pRoom) {
  MemberWalkResult result;
  if (!text.pText) {
    result.eError = text.eError;
    result.pError = text.pError;
    return result;
  }
  CMemberWalker walker(pSink);
  try {
    member_xml::CXmlParser<CMemberWalker> parser(&walker, text.pText.get());
    parser.Run();
  } catch (const std::bad_alloc&) {
    walker.Fail(MEMBER_XML_NO_MEMORY, member_xml::kNoMemory, nullptr);
  }
  if (pRoom != nullptr) {
    pRoom->nBytes = text.nText + 1;
    pRoom->pBlock = std::move(text.pText);
  }
  return walker.Result();
}

}  // namespace

MemberWalkResult WalkMemberFile(const char* pPath, IMemberElementSink* pSink,
                                MemberWalkRoom* pRoom) {
  return Walk(member_xml::ReadXmlFile(pPath), pSink, pRoom);
}

MemberWalkResult WalkMemberBytes(const char* pBytes, size_t nBytes,
                                 IMemberElementSink* pSink) {
  return Walk(member_xml::CopyXmlBytes(pBytes, nBytes), pSink, nullptr);
}
