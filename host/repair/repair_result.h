// What repair finds and does to a day: each configured list's file, its
// repair or the refusal of it, the originals' verdict, and where the copy
// went. The core (day_repair.h) fills it in; the writers only read it.
#ifndef TAVRINK_HOST_REPAIR_REPAIR_RESULT_H_
#define TAVRINK_HOST_REPAIR_REPAIR_RESULT_H_

#include <cstdint>
#include <string>
#include <vector>

#include "host/repair/file_repair.h"

struct RepairResult {
  std::string strConfig;      // absolute path of the original configuration
  std::string strDate;        // YYYYMMDD, the day the paths were resolved for
  std::string strOut;         // the output folder, as given
  std::string strCopyConfig;  // the copy's configuration in it
  bool bDryRun = false;
  // The originals as check judges them.
  bool bOriginalsAccepted = false;
  uint64_t nOriginalErrors = 0;
  // One per configured list, in list order; strBytes is emptied once the
  // file is written.
  std::vector<FileRepair> vecFiles;
  bool bWritten = false;  // the copy is in strOut

  bool Refused() const {
    for (const FileRepair& file : vecFiles)
      if (file.bRefused) return true;
    return false;
  }
};

#endif  // TAVRINK_HOST_REPAIR_REPAIR_RESULT_H_
