#include "member_feed/member_document.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "platform/platform.h"

namespace {

// Zero bytes behind the text: more than the longest sequence the parser may
// step over at once (a four-byte UTF-8 lead) and the entity look-ahead.
const size_t kPadding = 16;

// The largest member file read: its text plus the padding must fit a signed
// 32-bit size, as on the 32-bit target.
const long kMaxMemberFileBytes = 0x7FFFFFFFL - static_cast<long>(kPadding);

// p after the first occurrence of pEnd, or at the terminator. A single
// character is looked for with strchr, which reads no further than the
// match: sanitizers measure the whole rest of the text at every strstr,
// which made a long file take time quadratic in its length.
const char* SkipPast(const char* p, const char* pEnd) {
  const char* pFound = pEnd[1] == 0 ? strchr(p, pEnd[0]) : strstr(p, pEnd);
  return pFound ? pFound + strlen(pEnd) : p + strlen(p);
}

}  // namespace

int MemberNestingDepth(const char* p, int iBound) {
  // The parser opens an element at '<' followed by a letter, '_' or any
  // byte above 127; it closes one at "</". Within a start tag a quote opens
  // a quoted value up to the same quote (an unquoted value holding a quote
  // is an error that stops the parse). Comments end at "-->", CDATA at
  // "]]>", anything else after "<!" or "<?" ends no later than at its first
  // '>' for the parser: resuming there can only count more, never less.
  int iDepth = 0, iMax = 0;
  while (*p != 0 && iMax <= iBound) {
    if (*p != '<') {
      ++p;
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(p[1]);
    if (strncmp(p, "<!--", 4) == 0) {
      p = SkipPast(p + 4, "-->");
    } else if (strncmp(p, "<![CDATA[", 9) == 0) {
      p = SkipPast(p + 9, "]]>");
    } else if (c == '/') {
      if (iDepth > 0) --iDepth;
      p = SkipPast(p + 2, ">");
    } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
               c >= 0x80) {
      // A start tag: find its end outside quotes; "/>" closes it at once.
      ++p;
      char cQuote = 0, cLast = 0;
      while (*p != 0) {
        if (cQuote != 0) {
          if (*p == cQuote) cQuote = 0;
        } else if (*p == '"' || *p == '\'') {
          cQuote = *p;
        } else if (*p == '>') {
          break;
        }
        cLast = *p++;
      }
      if (*p == '>') ++p;
      if (cLast != '/' && ++iDepth > iMax) iMax = iDepth;
    } else {
      p = SkipPast(p + 1, ">");
    }
  }
  return iMax;
}

bool LoadMemberDocument(const char* pPath, TiXmlDocument* pDoc) {
  FILE* pFile = PlatformOpenBinary(pPath);
  if (pFile == nullptr) return false;
  long nLength = -1;
  if (fseek(pFile, 0, SEEK_END) == 0) nLength = ftell(pFile);
  // What a directory or a device reports as its size is no file's size;
  // past 2 GiB no member file can be parsed in the host's address space.
  if (nLength <= 0 || nLength > kMaxMemberFileBytes ||
      fseek(pFile, 0, SEEK_SET) != 0) {
    fclose(pFile);
    return false;
  }
  std::unique_ptr<char[]> pBuf(
      new (std::nothrow) char[static_cast<size_t>(nLength) + kPadding]);
  if (!pBuf) {
    fclose(pFile);
    throw std::bad_alloc();  // as the parser reports it
  }
  const size_t nRead =
      fread(pBuf.get(), 1, static_cast<size_t>(nLength), pFile);
  fclose(pFile);
  if (nRead != static_cast<size_t>(nLength)) return false;
  memset(pBuf.get() + nLength, 0, kPadding);

  // Line ends as the parser's own file reader makes them, up to the first
  // zero byte.
  const char* pIn = pBuf.get();
  char* pOut = pBuf.get();
  while (*pIn != 0) {
    if (*pIn == '\r') {
      *pOut++ = '\n';
      if (*++pIn == '\n') ++pIn;
    } else {
      *pOut++ = *pIn++;
    }
  }
  *pOut = 0;

  if (MemberNestingDepth(pBuf.get(), kMaxMemberNesting) > kMaxMemberNesting)
    return false;
  pDoc->Parse(pBuf.get(), nullptr, TIXML_ENCODING_UTF8);
  return !pDoc->Error();
}
