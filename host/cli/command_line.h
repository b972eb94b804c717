// The command line of tavrink-host: a command (run, check, diff, repair,
// properties, decode) and its options. `tavrink-host COMMAND --help` lists
// each command's options as they are; docs/operator-guide.md explains
// them.
#ifndef TAVRINK_HOST_CLI_COMMAND_LINE_H_
#define TAVRINK_HOST_CLI_COMMAND_LINE_H_

#include <string>
#include <vector>

#include "host/commands/check_command.h"
#include "host/commands/decode_command.h"
#include "host/commands/diff_command.h"
#include "host/commands/properties_command.h"
#include "host/commands/repair_command.h"
#include "host/commands/run_command.h"

struct HostCommand {
  enum Kind { RUN, CHECK, DIFF, REPAIR, PROPERTIES, DECODE } eKind = RUN;
  RunOptions stRun;  // run; its module and format serve all but check
  CheckOptions stCheck;
  DiffOptions stDiff;
  RepairOptions stRepair;
  std::vector<std::string> vecFiles;  // decode
};

// Parses the arguments. Returns -1 when pCommand is ready to run; otherwise
// the exit code to end with at once: 0 after --help or --version (printed
// on standard output), EXIT_USAGE after a usage error (explained on
// standard error).
int ParseCommandLine(int argc, char** argv, HostCommand* pCommand);

#endif  // TAVRINK_HOST_CLI_COMMAND_LINE_H_
