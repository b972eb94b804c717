// tavrink-host: a host program for the tavrink module. It loads the module
// as the market-data host does, runs it on a configuration and a day's
// files, and shows every record the module sends and every line it logs.
#include <iostream>

#include "host/cli/command_line.h"
#include "host/commands/check_command.h"
#include "host/commands/decode_command.h"
#include "host/commands/diff_command.h"
#include "host/commands/properties_command.h"
#include "host/commands/repair_command.h"
#include "host/commands/run_command.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  HostCommand command;
  const int iParsed = ParseCommandLine(argc, argv, &command);
  if (iParsed >= 0) return iParsed;
  switch (command.eKind) {
    case HostCommand::CHECK:
      return CheckCommand(command.stCheck);
    case HostCommand::DIFF:
      return DiffCommand(command.stDiff);
    case HostCommand::REPAIR:
      return RepairCommand(command.stRepair);
    case HostCommand::PROPERTIES:
      return PropertiesCommand(command.stRun.strModule, command.stRun.strFormat,
                               std::cout);
    case HostCommand::DECODE:
      return DecodeCommand(command.vecFiles, command.stRun.strFormat,
                           std::cout);
    case HostCommand::RUN:
    default:
      return RunCommand(command.stRun);
  }
}
