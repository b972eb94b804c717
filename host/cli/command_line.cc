#include "host/cli/command_line.h"

#include <CLI/CLI.hpp>

#include "host/day_files/file_paths.h"
#include "host/pass/exit_codes.h"

int ParseCommandLine(int argc, char** argv, HostCommand* pCommand) {
  RunOptions& run = pCommand->stRun;
  run.strModule = DefaultModulePath(argc > 0 ? argv[0] : nullptr);
  run.strConfig = DefaultConfigPath();
  pCommand->stCheck.strModule = run.strModule;
  pCommand->stDiff.strModule = run.strModule;
  pCommand->stRepair.stCheck.strModule = run.strModule;

  CLI::App app{
      "Runs the tavrink module as its host does and shows what it sends.",
      "tavrink-host"};
  app.set_version_flag("--version", "tavrink-host " TAVRINK_HOST_VERSION);
  // Options are written "--name" on every platform, so that a file given as
  // /data/msg.bin is a file on Windows too, not an option "/data"; set
  // before the subcommands, which take it over.
  app.allow_windows_style_options(false);
  app.require_subcommand(1);
  // Each command declares its own options; properties and decode take
  // run's module and format.
  CLI::App* pRun = AddRunCommand(&app, &run);
  CLI::App* pCheck = AddCheckCommand(&app, &pCommand->stCheck);
  CLI::App* pDiff = AddDiffCommand(&app, &pCommand->stDiff);
  CLI::App* pRepair = AddRepairCommand(&app, &pCommand->stRepair);
  CLI::App* pProperties =
      AddPropertiesCommand(&app, &run.strModule, &run.strFormat);
  AddDecodeCommand(&app, &pCommand->vecFiles, &run.strFormat);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return e.get_exit_code() == 0 ? EXIT_DONE : EXIT_USAGE;
  }
  if (pRun->parsed()) {
    pCommand->eKind = HostCommand::RUN;
    FinishRunOptions(*pRun, &run);
  } else if (pCheck->parsed()) {
    pCommand->eKind = HostCommand::CHECK;
    return FinishCheckOptions(*pCheck, &pCommand->stCheck);
  } else if (pDiff->parsed()) {
    pCommand->eKind = HostCommand::DIFF;
    return FinishDiffOptions(*pDiff, &pCommand->stDiff);
  } else if (pRepair->parsed()) {
    pCommand->eKind = HostCommand::REPAIR;
    return FinishRepairOptions(*pRepair, &pCommand->stRepair);
  } else if (pProperties->parsed()) {
    pCommand->eKind = HostCommand::PROPERTIES;
  } else {
    pCommand->eKind = HostCommand::DECODE;
  }
  return -1;
}
