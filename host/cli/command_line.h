// The command line of tavrink-host:
//
//   tavrink-host run [--module PATH] [--config FILE] [--passes N] [--ticks N]
//                    [--interval-ms N] [--log-level N] [--output FILE]
//                    [--format json|text] [--capture DIR] [--strict]
//   tavrink-host check --config FILE [--module PATH] [--date YYYYMMDD]
//                      [--format text|json] [--output FILE]
//                      [--fail-on error|warning|never] [--min LIST=N]...
//                      [--all] [--html FILE]
//   tavrink-host diff --config FILE (--against FILE | --against-date YYYYMMDD)
//                     [--date YYYYMMDD] [--module PATH] [--format text|json]
//                     [--output FILE] [--max-change PCT] [--html FILE] [--all]
//   tavrink-host properties [--module PATH] [--format json|text]
//   tavrink-host decode FILE... [--format json|text]
#ifndef TAVRINK_HOST_CLI_COMMAND_LINE_H_
#define TAVRINK_HOST_CLI_COMMAND_LINE_H_

#include <string>
#include <vector>

#include "host/commands/check_command.h"
#include "host/commands/diff_command.h"
#include "host/commands/run_command.h"

struct HostCommand {
  enum Kind { RUN, CHECK, DIFF, PROPERTIES, DECODE } eKind = RUN;
  RunOptions stRun;  // run; its module and format serve all but check
  CheckOptions stCheck;
  DiffOptions stDiff;
  std::vector<std::string> vecFiles;  // decode
};

// Parses the arguments. Returns -1 when pCommand is ready to run; otherwise
// the exit code to end with at once: 0 after --help or --version (printed
// on standard output), EXIT_USAGE after a usage error (explained on
// standard error).
int ParseCommandLine(int argc, char** argv, HostCommand* pCommand);

#endif  // TAVRINK_HOST_CLI_COMMAND_LINE_H_
