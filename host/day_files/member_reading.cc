/*
 * Parses a member file's bytes into a document tree and copies out the line, name and three child
 * texts of each element taken. A failure returns early with its reason in the result and bRead
 * still false, so a caller tests that flag before using the elements. The copies own their text,
 * so the result outlives the document, which is freed on return.
 */
#include "host/day_files/member_reading.h"

#include <memory>
#include <new>

#include "member_feed/member_xml.h"

namespace {

MemberText ChildText(const CMemberXmlElement* pElement, const char* pName) {
  MemberText stText;
  const CMemberXmlElement* pChild = pElement->FirstChildElement(pName);
  const char* pText = pChild != nullptr ? pChild->GetText() : nullptr;
  if (pText != nullptr) {
    stText.bPresent = true;
    stText.strText = pText;
  }
  return stText;
}

}  // namespace

MemberReading ReadMemberFile(const std::string& strBytes) {
  MemberReading reading;
  // A day's document is large: on the heap, not the stack.
  std::unique_ptr<CMemberXmlDocument> pDocument(new (std::nothrow)
                                                    CMemberXmlDocument());
  if (!pDocument) {
    reading.strError = "not enough memory";
    return reading;
  }
  if (!pDocument->Parse(strBytes.data(), strBytes.size())) {
    reading.strError = pDocument->ErrorText();
    reading.iErrorLine = pDocument->ErrorLine();
    reading.iErrorColumn = pDocument->ErrorColumn();
    return reading;
  }
  const CMemberXmlElement* pRoot = pDocument->RootElement();
  if (pRoot == nullptr) {
    reading.strError = "no root element";
    return reading;
  }
  reading.bRead = true;
  // A root with no Member child leaves the list empty and bRead true. Elements before the first
  // Member are passed over.
  for (const CMemberXmlElement* pElement = pRoot->FirstChildElement("Member");
       pElement != nullptr; pElement = pElement->NextSiblingElement()) {
    MemberElement element;
    element.iLine = pElement->Line();
    element.strElement.assign(pElement->Name(), pElement->NameLength());
    element.stId = ChildText(pElement, "MemberID");
    element.stShortName = ChildText(pElement, "MemberShortName");
    element.stName = ChildText(pElement, "MemberName");
    reading.vecElements.push_back(std::move(element));
  }
  return reading;
}
