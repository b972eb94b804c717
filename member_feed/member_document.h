// Reading the member file into an XML document, guarded for a file that
// comes from outside: the parser recurses once per nesting level and reads a
// few bytes past a multi-byte sequence cut by the end of its text, so a
// hostile file could overflow the host thread's stack or read past the
// buffer.
#ifndef TAVRINK_MEMBER_FEED_MEMBER_DOCUMENT_H_
#define TAVRINK_MEMBER_FEED_MEMBER_DOCUMENT_H_

#include <cstddef>

class TiXmlDocument;

// Member files nest three levels deep; a document whose elements nest deeper
// than this is refused before the parser sees it.
const int kMaxMemberNesting = 256;

// Reads the file at pPath as TiXmlDocument::LoadFile does with
// TIXML_ENCODING_UTF8 (the whole file, its text up to its first zero byte,
// CR LF and lone CR read as LF) and parses it into pDoc, from a buffer with
// zero bytes to spare behind the text. False, with nothing parsed, when the
// file cannot be opened or read, is empty, nests deeper than
// kMaxMemberNesting, or does not parse. Lack of memory, for the text or in
// the parser, is std::bad_alloc: the same file may load once memory is back.
bool LoadMemberDocument(const char* pPath, TiXmlDocument* pDoc);

// The deepest element nesting the parser could reach in the zero-terminated
// text p, counted so that it is never less than the parser's own depth.
// Stops counting once the bound is passed.
int MemberNestingDepth(const char* p, int iBound);

#endif  // TAVRINK_MEMBER_FEED_MEMBER_DOCUMENT_H_
