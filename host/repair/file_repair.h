// The repair of one list's file: what is done to its bytes so that the
// module reads them as the list means them, decided on the gate's own
// classification of the file (file_kind.h) and its own findings of a whole
// file (file_rules.h). Only what loses nothing and guesses nothing, in this
// order, each step judged on the bytes the one before it left:
//
//   1. a gzip file decompressed (at most kMaxDecompressed bytes);
//   2. a roster's UTF-8 byte-order mark, which the module would send as
//      part of the first record, removed;
//   3. a roster in UTF-8 or UTF-16 converted to GBK, a member file in GBK or
//      UTF-16 to UTF-8 with its XML declaration saying so; each through the
//      module's code-page table and read back (text_recode.h);
//   4. a roster's line ends of CR alone made CR LF;
//   5. a roster's first line that the gate calls a header of column names
//      dropped.
//
// A file that still is not what its list reads after these is refused,
// with the gate's finding that says why and where: another compressed
// format or a damaged one, an archive, a web page, binary bytes, a
// character GBK lacks, fields separated by another byte than the tab, a
// field count off, a cut last line, a member file that does not load or
// whose element names differ in case. Whatever else check finds of its
// records is check's to judge on the copy.
#ifndef TAVRINK_HOST_REPAIR_FILE_REPAIR_H_
#define TAVRINK_HOST_REPAIR_FILE_REPAIR_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/check/check_findings.h"

// A gzip file decompressed beyond this is refused: no day's list comes
// near it, and the module holds a whole file in a 32-bit process.
const size_t kMaxDecompressed = 256u << 20;

struct RepairStep {
  std::string strDone;  // "converted UTF-8 to GBK", in words
  uint64_t nLines = 0;  // lines of the file it touched
};

struct FileRepair {
  ListKind eList = LIST_MEMBER;
  std::string strOriginal;  // the resolved path of the original
  std::string strCopy;      // the copy's file name in the output folder
  std::vector<RepairStep> vecSteps;  // none: copied byte for byte
  bool bRefused = false;
  Finding stRefusal;       // the gate's finding: why and where
  std::string strInstead;  // what the operator must do instead
  std::string strBytes;    // the copy's bytes
};

// Sets pRepair->vecSteps and strBytes from the original's bytes, or
// refuses the file (bRefused, stRefusal, strInstead).
void PlanFileRepair(ListKind eKind, const std::string& strBytes,
                    FileRepair* pRepair);

// Refuses the file for finding, telling the operator strInstead.
void RefuseFile(const Finding& finding, const std::string& strInstead,
                FileRepair* pRepair);

#endif  // TAVRINK_HOST_REPAIR_FILE_REPAIR_H_
