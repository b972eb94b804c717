// The element tree of a member document as one text, from the module's
// reader or from TinyXML, so that the two can be compared: one line per
// element in document order, its depth (the root is 1), its name and its
// text as GetText gives it ("-" for none), bytes outside printable ASCII
// as \xHH.
#ifndef TAVRINK_TESTS_SUPPORT_XML_TREE_H_
#define TAVRINK_TESTS_SUPPORT_XML_TREE_H_

#include <string>

class CMemberXmlDocument;
class TiXmlDocument;

namespace tavrink_test {

std::string XmlTree(const CMemberXmlDocument& doc);
std::string XmlTree(const TiXmlDocument& doc);

// The deepest element level of the tree (0 without elements).
int XmlDepth(const CMemberXmlDocument& doc);
int XmlDepth(const TiXmlDocument& doc);

// The member walk as one text: one line per member element in document
// order (from the root's first "Member" on, every element of the root), the
// GetText of its first "MemberID", "MemberShortName" and "MemberName"
// children, '|' between them, each as in XmlTree ("-" for none); "no root"
// when there is no root element. From TinyXML's document, or from the
// module's own walk of the bytes (member_walk.h), which tells in
// *pbAccepted whether it accepted them (then the text is its members).
std::string MemberWalk(const TiXmlDocument& doc);
std::string MemberWalk(const std::string& strBytes, bool* pbAccepted);

// What TinyXML makes of a file's bytes: its text read as LoadFile reads it
// (CR LF and lone CR as LF, up to the first zero byte), parsed as UTF-8 from
// a buffer with zero bytes to spare, since TinyXML reads past the end of a
// sequence that the end of its text cuts. True when it is accepted.
bool TinyXmlParse(const std::string& strBytes, TiXmlDocument* pDoc);

// True when the bytes hold a decimal character reference of ten digits or
// more: TinyXML sums its value in the platform's unsigned long, the reader
// in 32 bits as on the 32-bit target, so the two are not compared on it.
bool HasLongDecimalReference(const std::string& strBytes);

}  // namespace tavrink_test

#endif  // TAVRINK_TESTS_SUPPORT_XML_TREE_H_
