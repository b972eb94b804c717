// run's part of the command line.
#include <CLI/CLI.hpp>

#include "host/commands/command_options.h"
#include "host/commands/run_command.h"

CLI::App* AddRunCommand(CLI::App* pApp, RunOptions* pOptions) {
  RunOptions& run = *pOptions;
  const CLI::Validator nonNegative(
      [](std::string& strValue) {
        return !strValue.empty() && strValue[0] == '-'
                   ? std::string("must be 0 or more")
                   : std::string();
      },
      "");
  CLI::App* pRun = pApp->add_subcommand(
      "run", "Load the module, run its timer and print every record sent");
  AddModuleOption(pRun, &run.strModule);
  AddFileOption(pRun, "--config", &run.strConfig, "INI configuration")
      ->capture_default_str();
  pRun->add_option("--passes", run.nPasses,
                   "Stop after N complete passes (0: no limit)")
      ->type_name("N")
      ->check(nonNegative)
      ->capture_default_str();
  pRun->add_option("--ticks", run.nTicks,
                   "Stop after N timer calls (0: no limit; given alone, "
                   "passes are not limited)")
      ->type_name("N")
      ->check(nonNegative);
  pRun->add_option("--interval-ms", run.nIntervalMs,
                   "Pause between timer calls, in milliseconds")
      ->type_name("N")
      ->check(nonNegative)
      ->capture_default_str();
  pRun->add_option("--log-level", run.iLogLevel,
                   "Set g_iLogLevel of the log library (negative: the "
                   "module logs nothing)")
      ->type_name("N");
  AddFileOption(pRun, "--output", &run.strOutput,
                "Write the records to FILE instead of standard output");
  AddFormatOption(pRun, &run.strFormat, "Records as JSON lines or text");
  pRun->add_option("--capture", run.strCapture,
                   "Also write every raw message to a file in DIR")
      ->type_name("DIR");
  pRun->add_flag("--strict", run.bStrict,
                 "Exit with code 6 when the module logs a level-8 line or a "
                 "configured list sends no record");
  return pRun;
}

void FinishRunOptions(const CLI::App& run, RunOptions* pOptions) {
  const std::set<std::string> setGiven = GivenOptions(run);
  if (pOptions->nTicks > 0 && setGiven.count("--passes") == 0)
    pOptions->nPasses = 0;
  pOptions->bSetLogLevel = setGiven.count("--log-level") > 0;
  pOptions->bExampleConfig = setGiven.count("--config") == 0;
}
