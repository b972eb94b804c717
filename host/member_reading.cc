/*
 * Reads a member file in two passes: a plain scan of the bytes for nesting that is too deep, then,
 * if that finds none, TinyXML on the file opened by its path. The scan covers just the bytes
 * handed in, so they must be those of the file at that path. The parsed document lives only during
 * the call, and what is returned is copied out of it. A refusal at either pass leaves bRead false
 * and puts a reason in strError.
 */
#include "host/member_reading.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstring>

#include "platform/platform.h"

namespace {

// A conservative bound of the element nesting: every start tag that is not
// empty ("<a/>") counts one level down, every end tag one up, whatever
// their names; comments, CDATA sections, declarations and processing
// instructions are passed over, quotes inside a tag kept together. Returns
// the line where the nesting first passes nMax, or 0.
int LineBeyondNesting(const std::string& strBytes, int nMax) {
  const char* p = strBytes.data();
  const size_t n = strBytes.size();
  int iLine = 1, iDepth = 0;
  auto skipTo = [&](size_t i, const char* pEnd) {
    const size_t nEnd = strlen(pEnd);
    // Newlines are counted on the way, so line numbers stay right after a long comment. Without an
    // end mark it returns n, which ends the scan.
    for (; i < n; ++i) {
      if (p[i] == '\n') ++iLine;
      if (i + nEnd <= n && memcmp(p + i, pEnd, nEnd) == 0) return i + nEnd;
    }
    return n;
  };
  size_t i = 0;
  while (i < n) {
    const char c = p[i];
    if (c == '\n') ++iLine;
    if (c != '<') {
      ++i;
      continue;
    }
    // Comments and CDATA must be told apart before the general "!" case, which ends at the first
    // ">": in "<!-- a > b -->" that would be too early.
    if (strBytes.compare(i, 4, "<!--") == 0) {
      i = skipTo(i + 4, "-->");
    } else if (strBytes.compare(i, 9, "<![CDATA[") == 0) {
      i = skipTo(i + 9, "]]>");
    } else if (i + 1 < n && (p[i + 1] == '?' || p[i + 1] == '!')) {
      i = skipTo(i + 2, ">");
    } else if (i + 1 < n && p[i + 1] == '/') {
      // Held at zero, so that surplus end tags cannot offset start tags that come later.
      if (iDepth > 0) --iDepth;
      i = skipTo(i + 2, ">");
    } else {
      const int iTagLine = iLine;
      char cQuote = 0, cLast = 0;
      ++i;
      for (; i < n; ++i) {
        const char d = p[i];
        if (d == '\n') ++iLine;
        if (cQuote != 0) {
          if (d == cQuote) cQuote = 0;
        } else if (d == '"' || d == '\'') {
          cQuote = d;
        } else if (d == '>') {
          break;
        }
        // The last character that is not blank decides whether the tag is empty: "<a / >" leaves
        // "/", while <a b="/"> leaves the closing quote and so counts as a level.
        if (d != ' ' && d != '\t' && d != '\r' && d != '\n') cLast = d;
      }
      ++i;
      // The depth grows only for tags that are not empty. With nMax 100, the tag that opens level
      // 101 gives the result, as the line where it began.
      if (cLast != '/' && ++iDepth > nMax) return iTagLine;
    }
  }
  return 0;
}

MemberText ChildText(const TiXmlElement* pElement, const char* pName) {
  MemberText stText;
  const TiXmlElement* pChild = pElement->FirstChildElement(pName);
  const char* pText = pChild != nullptr ? pChild->GetText() : nullptr;
  if (pText != nullptr) {
    stText.bPresent = true;
    stText.strText = pText;
  }
  return stText;
}

}  // namespace

MemberReading ReadMemberFile(const std::string& strPath,
                             const std::string& strBytes) {
  MemberReading reading;
  const int iDeepLine = LineBeyondNesting(strBytes, kMaxMemberNesting);
  if (iDeepLine > 0) {
    reading.strError = "elements nested more than " +
                       std::to_string(kMaxMemberNesting) +
                       " deep: the check does not read it";
    reading.iErrorLine = iDeepLine;
    return reading;
  }
  FILE* pFile = PlatformOpenBinary(strPath.c_str());
  if (pFile == nullptr) {
    reading.strError = "cannot be opened";
    return reading;
  }
  TiXmlDocument document;
  const bool bLoaded = document.LoadFile(pFile, TIXML_ENCODING_UTF8);
  // Closed before the result is looked at, so a failed parse leaves no file open.
  fclose(pFile);
  if (!bLoaded) {
    reading.strError = document.ErrorDesc();
    reading.iErrorLine = document.ErrorRow();
    reading.iErrorColumn = document.ErrorCol();
    return reading;
  }
  const TiXmlElement* pRoot = document.RootElement();
  if (pRoot == nullptr) {
    reading.strError = "no root element";
    return reading;
  }
  reading.bRead = true;
  // A root without a Member child still counts as read, with no elements.
  for (const TiXmlElement* pElement = pRoot->FirstChildElement("Member");
       pElement != nullptr; pElement = pElement->NextSiblingElement()) {
    MemberElement element;
    element.iLine = pElement->Row();
    element.strElement = pElement->ValueStr();
    element.stId = ChildText(pElement, "MemberID");
    element.stShortName = ChildText(pElement, "MemberShortName");
    element.stName = ChildText(pElement, "MemberName");
    reading.vecElements.push_back(std::move(element));
  }
  return reading;
}
