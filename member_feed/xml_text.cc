#include "member_feed/xml_text.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "platform/platform.h"

namespace member_xml {

const char kNoMemory[] = "not enough memory";

namespace {

// The largest member file read: a size past 2 GiB (what a directory or a
// device may report) is no member file that the host's address space holds.
const long kMaxMemberFileBytes = 0x7FFFFFFEL;

XmlText Failed(MemberXmlError eError, const char* pError) {
  XmlText text;
  text.eError = eError;
  text.pError = pError;
  return text;
}

// Makes the nBytes read at text.pText its text: up to the first zero byte,
// line ends as LF. Most files have no CR: one search finds the first CR or
// the end, and only from a CR on are bytes moved.
void Finish(XmlText& text, size_t nBytes) {
  char* pText = text.pText.get();
  pText[nBytes] = 0;
  char* pOut = pText + strcspn(pText, "\r");
  const char* pIn = pOut;
  while (*pIn != 0) {
    if (*pIn == '\r') {
      *pOut++ = '\n';
      if (*++pIn == '\n') ++pIn;
    } else {
      *pOut++ = *pIn++;
    }
  }
  *pOut = 0;
  text.nText = static_cast<size_t>(pOut - pText);
}

}  // namespace

XmlText ReadXmlFile(const char* pPath) {
  FILE* pFile = PlatformOpenBinary(pPath);
  if (pFile == nullptr)
    return Failed(MEMBER_XML_NO_FILE, "the file cannot be opened");
  long nLength = -1;
  if (fseek(pFile, 0, SEEK_END) == 0) nLength = ftell(pFile);
  if (nLength <= 0 || nLength > kMaxMemberFileBytes ||
      fseek(pFile, 0, SEEK_SET) != 0) {
    fclose(pFile);
    return Failed(MEMBER_XML_NO_FILE, nLength == 0 ? "the file is empty"
                                                   : "the file cannot be read");
  }
  const size_t nBytes = static_cast<size_t>(nLength);
  XmlText text;
  text.pText.reset(new (std::nothrow) char[nBytes + 1]);
  if (!text.pText) {
    fclose(pFile);
    return Failed(MEMBER_XML_NO_MEMORY, kNoMemory);
  }
  const size_t nRead = fread(text.pText.get(), 1, nBytes, pFile);
  fclose(pFile);
  if (nRead != nBytes)
    return Failed(MEMBER_XML_NO_FILE, "the file cannot be read");
  Finish(text, nBytes);
  return text;
}

XmlText CopyXmlBytes(const char* pBytes, size_t nBytes) {
  if (nBytes > static_cast<size_t>(kMaxMemberFileBytes))
    return Failed(MEMBER_XML_NO_FILE, "the file cannot be read");
  XmlText text;
  text.pText.reset(new (std::nothrow) char[nBytes + 1]);
  if (!text.pText) return Failed(MEMBER_XML_NO_MEMORY, kNoMemory);
  memcpy(text.pText.get(), pBytes, nBytes);
  Finish(text, nBytes);
  return text;
}

}  // namespace member_xml
