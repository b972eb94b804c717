// diff's part of the command line.
#include <CLI/CLI.hpp>
#include <iostream>

#include "host/commands/command_options.h"
#include "host/commands/diff_command.h"
#include "host/pass/exit_codes.h"

// Every value lands in *pOptions, which must live until the command line is parsed. strModule and
// strFormat need their defaults already set, since the adders capture them for the help text.
CLI::App* AddDiffCommand(CLI::App* pApp, DiffOptions* pOptions) {
  DiffOptions& diff = *pOptions;
  CLI::App* pDiff = pApp->add_subcommand(
      "diff",
      "Run one pass for each of two days and report the records the back "
      "end gets added, removed or changed");
  AddFileOption(pDiff, "--config", &diff.strConfig,
                "INI configuration of the day before")
      ->required();
  // Not required: left out, strAgainst stays empty and DiffCommand uses strConfig for both days.
  AddFileOption(pDiff, "--against", &diff.strAgainst,
                "INI configuration of the day after (default: the same as "
                "--config)");
  AddDayOption(pDiff, "--date", &diff.strDate,
               "Resolve --config's date templates for this day "
               "(default: today)");
  AddDayOption(pDiff, "--against-date", &diff.strAgainstDate,
               "Resolve --against's date templates for this day "
               "(default: --date)");
  AddModuleOption(pDiff, &diff.strModule);
  AddFormatOption(pDiff, &diff.stReport.strFormat,
                  "Report as text or JSON lines");
  AddOutputOption(pDiff, &diff.stReport);
  AddMaxChangeOption(pDiff, &diff.vecMaxChange,
                     "Exit with code 10 when a list's added, removed and "
                     "changed records exceed PCT percent of the day "
                     "before's, or it shrinks by more");
  AddPageOptions(pDiff, &diff.stReport, "changes of each kind");
  AddAllFlag(pDiff, &diff.stReport, "change of a group");
  return pDiff;
}

// Tests what required() on a single option cannot express: at least one of --against and
// --against-date. --config with --against-date passes, and one configuration is compared over two
// days; --config with --date alone gives EXIT_USAGE, as both sides would be the same file and day.
int FinishDiffOptions(const CLI::App& diff, DiffOptions* /*pOptions*/) {
  const std::set<std::string> setGiven = GivenOptions(diff);
  if (setGiven.count("--against") == 0 &&
      setGiven.count("--against-date") == 0) {
    std::cerr << "diff: give the day after as --against FILE or "
                 "--against-date YYYYMMDD\n";
    return EXIT_USAGE;
  }
  return -1;
}
