#include "host/check/list_reading.h"

#include "host/day_files/text_encoding.h"
#include "host/records/shown_text.h"

void ReadList(ListKind eKind, ListReport* pList, ListReading* pReading) {
  pReading->stFile = ReadFileFacts(pList->strResolved);
  const FileFacts& file = pReading->stFile;
  if (!file.bRead) {
    pList->strError = file.strError;
    return;
  }
  pReading->stKind = ClassifyFile(file.strBytes, eKind != LIST_MEMBER);
  pList->strEncoding = SniffEncoding(file.strBytes);
  if (eKind == LIST_MEMBER) {
    pReading->stMembers = ReadMemberFile(file.strBytes);
    const MemberReading& members = pReading->stMembers;
    pList->bLoaded = members.bRead;
    pList->strError = members.strError;
    pList->iErrorLine = members.iErrorLine;
    pList->iErrorColumn = members.iErrorColumn;
    pList->bCounted = members.bRead;
    // An element after the members that is not one and has no identifier
    // (a trailer of counts) is no record: the module skips it.
    pList->nInFile = 0;
    for (const MemberElement& element : members.vecElements)
      pList->nInFile += element.strElement == "Member" ||
                        !TrimSpaces(element.stId.strText).empty();
  } else {
    pReading->vecLines = ReadRosterLines(file.strBytes);
    pList->bLoaded = true;
    pList->bCounted = true;
    pList->nInFile = pReading->vecLines.size();
  }
}
