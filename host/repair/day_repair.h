// repair's core: a copy of a day whose files the module must read as their
// lists mean them, written into a folder of its own. It judges the
// originals as check does (waiting for them to settle when asked), plans
// each file's repair (file_repair.h) and, when no file is refused, writes
// the copy: the configuration (configuration_copy below) and the three
// files under their resolved names, each with its original's times. The
// originals are only read.
//
// Refused before any file's repair: a file changing while it is judged, a
// file not there or not readable, one file configured for two lists, two
// lists whose files have the same name (one folder cannot hold both), a
// name that would place the copy outside the folder. Any refusal writes
// nothing at all: a folder holding part of a day is never left for a job
// to take for the whole.
#ifndef TAVRINK_HOST_REPAIR_DAY_REPAIR_H_
#define TAVRINK_HOST_REPAIR_DAY_REPAIR_H_

#include <string>

#include "host/check/check_settings.h"
#include "host/repair/repair_result.h"

struct RepairSettings {
  CheckSettings stCheck;  // how the originals are judged
  std::string strOut;     // the folder of the copy: new or empty
  bool bDryRun = false;   // plan and report only; write nothing
};

// Repairs the day. Returns EXIT_DONE with *pResult filled in (refusals
// included), or the exit code of what kept the day from being repaired
// (EXIT_USAGE for an output folder that is not new or empty, the
// configuration, the module, EXIT_IO for a copy that could not be written),
// with the reason in *pError.
int RepairDay(const RepairSettings& settings, RepairResult* pResult,
              std::string* pError);

// The settings check judges the copy by: the same as the originals', on
// the copy's configuration, without waiting for files just written.
CheckSettings CopySettings(const RepairSettings& settings,
                           const RepairResult& result);

#endif  // TAVRINK_HOST_REPAIR_DAY_REPAIR_H_
