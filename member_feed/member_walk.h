// The member elements of a member file, read as the module reads them: the
// walk of RootElement, FirstChildElement("Member"), NextSiblingElement and,
// per member, the GetText of its first "MemberID", "MemberShortName" and
// "MemberName" children, exactly as TinyXML 2.6 gives them (member_xml.h),
// made while the file is parsed: each member is handed over as its element
// closes, and nothing of the document is kept but the file's text, which
// the walk owns and frees before it returns.
//
// The file is only whole when the walk ends without an error: a document
// that breaks off or goes wrong after members were handed over (a late
// error) is not a member file, and whatever was made of its members must
// be discarded.
#ifndef TAVRINK_MEMBER_FEED_MEMBER_WALK_H_
#define TAVRINK_MEMBER_FEED_MEMBER_WALK_H_

#include <cstddef>
#include <memory>

#include "member_feed/member_xml.h"

// One text of a member element's child as GetText gives it: nText bytes at
// pText (not zero-terminated; a reference to U+0000 ends it, as in
// TinyXML), or pText null when there is no such child or its content does
// not begin with text. Valid during the call it is handed to.
struct MemberChildText {
  const char* pText = nullptr;
  size_t nText = 0;
};

struct MemberElementTexts {
  MemberChildText stId;         // "MemberID"
  MemberChildText stShortName;  // "MemberShortName"
  MemberChildText stName;       // "MemberName"
};

// Takes the members in document order. May throw std::bad_alloc: the walk
// then ends as out of memory.
class IMemberElementSink {
 public:
  virtual void OnMember(const MemberElementTexts& texts) = 0;

 protected:
  ~IMemberElementSink() = default;
};

struct MemberWalkResult {
  // MEMBER_XML_OK when the file is a document TinyXML accepts (within the
  // nesting bound); otherwise why not, with a short description.
  MemberXmlError eError = MEMBER_XML_OK;
  const char* pError = nullptr;
  // The document has a root element (RootElement is not null).
  bool bRoot = false;
};

// The block the file's text was read into, handed back after the walk when
// asked for: its bytes are spent (the walk wrote texts over them), its room
// may serve again. nBytes 0 and no block when the file was not read.
struct MemberWalkRoom {
  std::unique_ptr<char[]> pBlock;
  size_t nBytes = 0;
};

// Reads the file at pPath as CMemberXmlDocument::LoadFile does; its text's
// block goes to *pRoom when given, else it is freed.
MemberWalkResult WalkMemberFile(const char* pPath, IMemberElementSink* pSink,
                                MemberWalkRoom* pRoom = nullptr);
// The same from the file's bytes in memory.
MemberWalkResult WalkMemberBytes(const char* pBytes, size_t nBytes,
                                 IMemberElementSink* pSink);

#endif  // TAVRINK_MEMBER_FEED_MEMBER_WALK_H_
