// tavrink-host diff: one pass of the module for each of two days, and what
// changes between the records the back end gets on the one and the other.
#ifndef TAVRINK_HOST_COMMANDS_DIFF_COMMAND_H_
#define TAVRINK_HOST_COMMANDS_DIFF_COMMAND_H_

#include <string>
#include <vector>

#include "host/commands/report_run.h"

namespace CLI {
class App;
}  // namespace CLI

struct DiffOptions {
  std::string strModule;
  std::string strConfig;       // the day before
  std::string strAgainst;      // the day after; strConfig when empty
  std::string strDate;         // of strConfig, YYYYMMDD; today when empty
  std::string strAgainstDate;  // of strAgainst; strDate when empty
  ReportOptions stReport;
  // "[LIST:][KIND=]PCT": the change limits, none when empty.
  std::vector<std::string> vecMaxChange;
};

// Declares diff and its options on the program's command line, into
// *pOptions (whose module is the default).
CLI::App* AddDiffCommand(CLI::App* pApp, DiffOptions* pOptions);
// After the command line is parsed: -1 when diff can run; otherwise
// EXIT_USAGE, explained on standard error.
int FinishDiffOptions(const CLI::App& diff, DiffOptions* pOptions);

// Returns EXIT_DONE, EXIT_CHANGE_TOO_LARGE when --max-change fails a list,
// or the code of what kept the comparison from being made (usage,
// configuration, module, output).
int DiffCommand(const DiffOptions& options);

#endif  // TAVRINK_HOST_COMMANDS_DIFF_COMMAND_H_
