// check's own reading of a list's file, as the host reads it before the
// module's pass: its bytes, their encoding, and its members or lines.
#ifndef TAVRINK_HOST_CHECK_LIST_READING_H_
#define TAVRINK_HOST_CHECK_LIST_READING_H_

#include <vector>

#include "host/check/check_result.h"
#include "host/day_files/file_facts.h"
#include "host/day_files/file_kind.h"
#include "host/day_files/member_reading.h"
#include "host/day_files/roster_reading.h"

struct ListReading {
  FileFacts stFile;
  FileKind stKind;                   // what its bytes are
  MemberReading stMembers;           // the member list's
  std::vector<RosterLine> vecLines;  // the investor or trader list's
};

// Reads the file at pList->strResolved into *pReading and sets what the
// report says of it (encoding, loaded, records in the file, why not); the
// findings of its records come after the module's pass.
void ReadList(ListKind eKind, ListReport* pList, ListReading* pReading);

#endif  // TAVRINK_HOST_CHECK_LIST_READING_H_
