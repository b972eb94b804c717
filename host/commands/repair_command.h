// tavrink-host repair: a copy of a day whose files the module reads as
// their lists mean them, written into a folder of its own and then checked
// as check checks a day.
#ifndef TAVRINK_HOST_COMMANDS_REPAIR_COMMAND_H_
#define TAVRINK_HOST_COMMANDS_REPAIR_COMMAND_H_

#include <string>

#include "host/commands/check_command.h"

namespace CLI {
class App;
}  // namespace CLI

struct RepairOptions {
  CheckOptions stCheck;  // judge the originals and check the copy so
  std::string strOut;    // the copy's folder: new or empty
  bool bDryRun = false;
};

// Declares repair and its options (check's, --out, --dry-run) into
// *pOptions (whose module is the default).
CLI::App* AddRepairCommand(CLI::App* pApp, RepairOptions* pOptions);
// After the command line is parsed; as FinishCheckOptions.
int FinishRepairOptions(const CLI::App& repair, RepairOptions* pOptions);

// Returns check's code for the copy (EXIT_DONE when it passes,
// EXIT_CHECK_FAILED when not) once the copy is written; with --dry-run
// EXIT_DONE; EXIT_REPAIR_REFUSED when a file cannot be mended without a
// guess (nothing is written, the copy not checked); or the code of what
// kept the day from being repaired.
int RepairCommand(const RepairOptions& options);

#endif  // TAVRINK_HOST_COMMANDS_REPAIR_COMMAND_H_
