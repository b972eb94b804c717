/*
 * Parses the bytes with the module's XML parser, then walks the elements under the root from the
 * first exact "Member" on and collects three child texts from each. A failed allocation, a parse
 * error or a missing root returns early with bRead false and a reason. Where an exact name is not
 * found, the children are searched again without regard to case, so that the result can tell a
 * misspelt name from an absent one.
 */
#include "host/day_files/member_reading.h"

#include <cstring>
#include <memory>
#include <new>

#include "member_feed/member_xml.h"

namespace {

// A missing child and one for which the parser gives no text both leave bPresent false. The text
// is copied, so it outlives the parsed document.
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

// Folds only the ASCII letters. The lengths are compared first, which also keeps the index inside
// pExpected: "MemberId" matches "MemberID", "MemberID2" does not.
bool SameButCase(const char* pName, size_t nName, const char* pExpected) {
  if (strlen(pExpected) != nName) return false;
  for (size_t i = 0; i < nName; ++i) {
    char a = pName[i], b = pExpected[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

// Counts a child of pParent named pExpected but for its case, the first
// one of each written name kept with its line.
void NoteSlips(const CMemberXmlElement* pParent, const char* pExpected,
               std::vector<NameSlip>* pSlips) {
  for (const CMemberXmlElement* p = pParent->FirstChildElement(); p != nullptr;
       p = p->NextSiblingElement()) {
    if (!SameButCase(p->Name(), p->NameLength(), pExpected)) continue;
    const std::string strWritten(p->Name(), p->NameLength());
    if (strWritten == pExpected) continue;
    NameSlip* pSlip = nullptr;
    // pExpected is compared as a pointer, which works because the callers pass the constants below
    // and no copies of them.
    for (NameSlip& slip : *pSlips)
      if (slip.strWritten == strWritten && slip.pExpected == pExpected)
        pSlip = &slip;
    if (pSlip == nullptr) {
      // Added with a count of 0, since the increment below serves new and known slips alike. Five
      // members that each hold "MemberId" end as one slip with nTimes 5 and the first one's line.
      pSlips->push_back(NameSlip{p->Line(), strWritten, pExpected, 0});
      pSlip = &pSlips->back();
    }
    ++pSlip->nTimes;
    return;  // the module reads the first child of a name, no other
  }
}

// The element names the module reads, case and all.
const char kMemberName[] = "Member";
const char kIdName[] = "MemberID";
const char kShortNameName[] = "MemberShortName";
const char kNameName[] = "MemberName";
const char* const kMemberChildren[] = {kIdName, kShortNameName, kNameName};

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
  // Set before any member is looked for: a file with a root but no "Member" counts as read, with
  // vecElements empty.
  reading.bRead = true;
  const CMemberXmlElement* pFirst = pRoot->FirstChildElement(kMemberName);
  if (pFirst == nullptr) NoteSlips(pRoot, kMemberName, &reading.vecSlips);
  for (const CMemberXmlElement* pElement = pFirst; pElement != nullptr;
       pElement = pElement->NextSiblingElement()) {
    MemberElement element;
    element.iLine = pElement->Line();
    element.strElement.assign(pElement->Name(), pElement->NameLength());
    element.stId = ChildText(pElement, kIdName);
    element.stShortName = ChildText(pElement, kShortNameName);
    element.stName = ChildText(pElement, kNameName);
    // Asks whether the child exists, not whether it has text: an empty MemberID is no reason to
    // look for slips.
    for (const char* pChild : kMemberChildren)
      if (pElement->FirstChildElement(pChild) == nullptr)
        NoteSlips(pElement, pChild, &reading.vecSlips);
    reading.vecElements.push_back(std::move(element));
  }
  return reading;
}
