// The member file's XML reader: the element walk and the element texts the
// member feed reads, exactly as TinyXML 2.6 gives them with the encoding
// TIXML_ENCODING_UTF8 and its default whitespace condensing, from a parser
// built for a file that comes from outside:
//  - it parses in one loop with an explicit stack of at most
//    kMaxMemberNesting open elements, so no input reaches the host thread's
//    stack, at the parse or when the document goes;
//  - every node lives in storage the document owns, so a failed allocation
//    anywhere frees the whole parse with the document;
//  - it never reads past the end of the file's text;
//  - its work grows linearly with the file's size, whatever the input: an
//    element's attribute names are checked for a repeat through a hash
//    table keyed with a secret of the parse, used only by elements of more
//    than eight attributes and cleared at the cost of what it held.
// Which documents it accepts, which elements it sees and what their texts
// are, and where it differs from TinyXML: docs/decisions.md.
#ifndef TAVRINK_MEMBER_FEED_MEMBER_XML_H_
#define TAVRINK_MEMBER_FEED_MEMBER_XML_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Why a load failed (CMemberXmlDocument::Error()).
enum MemberXmlError {
  MEMBER_XML_OK = 0,
  MEMBER_XML_NO_FILE,    // not opened, not read, empty, or too large
  MEMBER_XML_MALFORMED,  // not a document TinyXML accepts
  MEMBER_XML_TOO_DEEP,   // nests deeper than kMaxMemberNesting
  MEMBER_XML_NO_MEMORY   // an allocation failed; may succeed at the next try
};

// Member files nest three levels deep. A document whose elements nest deeper
// than this (the root counting as one level) is refused.
const int kMaxMemberNesting = 256;

class CMemberXmlDocument;

// One element of a loaded document; owned by its document, valid while the
// document holds that parse.
class CMemberXmlElement {
 public:
  // The element's name, nName bytes, not zero-terminated.
  const char* Name() const { return m_pName; }
  size_t NameLength() const { return m_nName; }
  // The first child element named pName (zero-terminated), or null.
  const CMemberXmlElement* FirstChildElement(const char* pName) const;
  // The first child element of any name, or null.
  const CMemberXmlElement* FirstChildElement() const {
    return m_iFirstChild != 0 ? this + m_iFirstChild : nullptr;
  }
  // The next element of the same parent, of any name, or null.
  const CMemberXmlElement* NextSiblingElement() const {
    return m_iNextSibling != 0 ? this + m_iNextSibling : nullptr;
  }
  // The element's text when its first child is text (character data, with
  // whitespace condensed and references decoded, or a CDATA section as it
  // stands); null when it is empty or its content begins with anything
  // else. Zero-terminated: a reference to U+0000 ends it early, as in
  // TinyXML.
  const char* GetText() const { return m_pText; }
  // Where its start tag begins: the 1-based line, and the 1-based column
  // counted in characters (every byte that is not a UTF-8 continuation
  // byte, a tab as one).
  int Line() const { return m_iLine; }
  int Column() const { return m_iColumn; }

 private:
  friend class CMemberXmlDocument;
  const char* m_pName;
  const char* m_pText;
  uint32_t m_nName;
  // Distances to the first child element and to the next sibling element
  // in the document's array of elements; 0 for none.
  int32_t m_iFirstChild;
  int32_t m_iNextSibling;
  int32_t m_iLine;
  int32_t m_iColumn;
};

class CMemberXmlDocument {
 public:
  CMemberXmlDocument();
  ~CMemberXmlDocument();

  // Reads the file at pPath as TiXmlDocument::LoadFile does (the whole
  // file; its text up to its first zero byte; CR LF and a lone CR read as
  // LF) and parses it. False when the file cannot be opened or read, is
  // empty or larger than 2 GiB, is not a document TinyXML accepts, nests
  // deeper than kMaxMemberNesting, or finds no memory; the error then tells
  // where and why. Replaces what an earlier load held.
  bool LoadFile(const char* pPath);
  // The same from the file's bytes in memory.
  bool Parse(const char* pBytes, size_t nBytes);

  // The first element of the document, or null.
  const CMemberXmlElement* RootElement() const;

  // After a failed load: a short description, and the 1-based line and
  // column (as for elements) where the parse stopped; 0 and 0 when the
  // failure has no place in the text (no file, no memory, nothing in it).
  const char* ErrorText() const { return m_pError; }
  // After a failed load: why; MEMBER_XML_OK after a successful one.
  MemberXmlError Error() const { return m_eError; }
  // Whether it failed for want of memory, which may be there at the next
  // try, rather than for the file.
  bool OutOfMemory() const { return m_eError == MEMBER_XML_NO_MEMORY; }
  int ErrorLine() const { return m_iErrorLine; }
  int ErrorColumn() const { return m_iErrorColumn; }

 private:
  CMemberXmlDocument(const CMemberXmlDocument&) = delete;
  CMemberXmlDocument& operator=(const CMemberXmlDocument&) = delete;
  class CBuilder;
  void Clear();
  bool Fail(MemberXmlError eError, const char* pError, int iLine, int iColumn);
  // Parses m_pText (nText bytes and a terminator), as read.
  bool ParseText(size_t nText);

  // The file's text (its bytes, line ends made LF, zero-terminated): names
  // point into it.
  std::unique_ptr<char[]> m_pText;
  // The element texts, each zero-terminated. Never larger than the file's
  // text (see the parser), so it is allocated once and never moves.
  std::unique_ptr<char[]> m_pTexts;
  std::vector<CMemberXmlElement> m_vecElements;
  MemberXmlError m_eError;
  const char* m_pError;
  int m_iErrorLine;
  int m_iErrorColumn;
};

// Test hook: the table slots that the attribute-name check of every parse in
// this process has looked at, written or cleared so far. It grows linearly
// with the attributes read, however they are spread over the elements.
uint64_t MemberXmlNameWork();

#endif  // TAVRINK_MEMBER_FEED_MEMBER_XML_H_
