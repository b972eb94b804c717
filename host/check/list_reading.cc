#include "host/check/list_reading.h"

#include "host/day_files/text_encoding.h"

void ReadList(ListKind eKind, ListReport* pList, ListReading* pReading) {
  pReading->stFile = ReadFileFacts(pList->strResolved);
  const FileFacts& file = pReading->stFile;
  if (!file.bRead) {
    pList->strError = file.strError;
    return;
  }
  pList->strEncoding = SniffEncoding(file.strBytes);
  if (eKind == LIST_MEMBER) {
    pReading->stMembers = ReadMemberFile(file.strBytes);
    const MemberReading& members = pReading->stMembers;
    pList->bLoaded = members.bRead;
    pList->strError = members.strError;
    pList->iErrorLine = members.iErrorLine;
    pList->iErrorColumn = members.iErrorColumn;
    pList->bCounted = members.bRead;
    pList->nInFile = members.vecElements.size();
  } else {
    pReading->vecLines = ReadRosterLines(file.strBytes);
    pList->bLoaded = true;
    pList->bCounted = true;
    pList->nInFile = pReading->vecLines.size();
  }
}
