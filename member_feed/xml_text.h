// The member file's text as TiXmlDocument::LoadFile reads it: the whole
// file, its text up to its first zero byte, CR LF and a lone CR read as LF,
// zero-terminated. The text is read into one block the caller owns; a file
// without CR is not copied or rewritten once read.
#ifndef TAVRINK_MEMBER_FEED_XML_TEXT_H_
#define TAVRINK_MEMBER_FEED_XML_TEXT_H_

#include <cstddef>
#include <memory>

#include "member_feed/member_xml.h"

namespace member_xml {

struct XmlText {
  std::unique_ptr<char[]> pText;  // nText bytes and a terminator
  size_t nText = 0;
  // When not read: why (MEMBER_XML_NO_FILE or MEMBER_XML_NO_MEMORY), and a
  // short description; pText is then null.
  MemberXmlError eError = MEMBER_XML_OK;
  const char* pError = nullptr;
};

// The text of the file at pPath. Not read: a file that cannot be opened or
// read, is empty or larger than 2 GiB (MEMBER_XML_NO_FILE), or no memory.
XmlText ReadXmlFile(const char* pPath);
// The same from the file's bytes in memory.
XmlText CopyXmlBytes(const char* pBytes, size_t nBytes);

// The description of a failed allocation.
extern const char kNoMemory[];

}  // namespace member_xml

#endif  // TAVRINK_MEMBER_FEED_XML_TEXT_H_
