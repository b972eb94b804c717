#include "host/cli/command_line.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include "host/day_files/file_paths.h"
#include "host/pass/exit_codes.h"

int ParseCommandLine(int argc, char** argv, HostCommand* pCommand) {
  RunOptions& run = pCommand->stRun;
  run.strModule = DefaultModulePath(argc > 0 ? argv[0] : nullptr);
  run.strConfig = DefaultConfigPath();

  CLI::App app{
      "Runs the tavrink module as its host does and shows what it sends.",
      "tavrink-host"};
  app.set_version_flag("--version", "tavrink-host " TAVRINK_HOST_VERSION);
  // Options are written "--name" on every platform, so that a file given as
  // /data/msg.bin is a file on Windows too, not an option "/data"; set
  // before the subcommands, which take it over.
  app.allow_windows_style_options(false);
  app.require_subcommand(1);
  const CLI::IsMember formats({"json", "text"});
  const CLI::Validator nonNegative(
      [](std::string& strValue) {
        return !strValue.empty() && strValue[0] == '-'
                   ? std::string("must be 0 or more")
                   : std::string();
      },
      "");

  CLI::App* pRun = app.add_subcommand(
      "run", "Load the module, run its timer and print every record sent");
  pRun->add_option("--module", run.strModule, "Module to load")
      ->type_name("PATH")
      ->capture_default_str();
  CLI::Option* pConfig =
      pRun->add_option("--config", run.strConfig, "INI configuration")
          ->type_name("FILE")
          ->capture_default_str();
  CLI::Option* pPasses =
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
  CLI::Option* pLogLevel =
      pRun->add_option("--log-level", run.iLogLevel,
                       "Set g_iLogLevel of the log library (negative: the "
                       "module logs nothing)")
          ->type_name("N");
  pRun->add_option("--output", run.strOutput,
                   "Write the records to FILE instead of standard output")
      ->type_name("FILE");
  pRun->add_option("--format", run.strFormat, "Records as JSON lines or text")
      ->check(formats)
      ->capture_default_str();
  pRun->add_option("--capture", run.strCapture,
                   "Also write every raw message to a file in DIR")
      ->type_name("DIR");
  pRun->add_flag("--strict", run.bStrict,
                 "Exit with code 6 when the module logs a level-8 line or a "
                 "configured list sends no record");

  CheckOptions& check = pCommand->stCheck;
  check.strModule = run.strModule;
  CLI::App* pCheck = app.add_subcommand(
      "check",
      "Run one pass and report every record the back end will not get as "
      "the day's files hold it");
  pCheck
      ->add_option("--config", check.strConfig, "INI configuration of the day")
      ->type_name("FILE")
      ->required();
  pCheck->add_option("--module", check.strModule, "Module to load")
      ->type_name("PATH")
      ->capture_default_str();
  pCheck
      ->add_option("--date", check.strDate,
                   "Resolve the paths' date templates for this day "
                   "(default: today)")
      ->type_name("YYYYMMDD");
  pCheck
      ->add_option("--format", check.strFormat, "Report as text or JSON lines")
      ->check(formats)
      ->capture_default_str();
  pCheck
      ->add_option("--output", check.strOutput,
                   "Write the report to FILE instead of standard output")
      ->type_name("FILE");
  pCheck
      ->add_option("--fail-on", check.strFailOn,
                   "The least severity that fails the day (errors and "
                   "lists that send nothing always do)")
      ->check(CLI::IsMember({"error", "warning", "never"}))
      ->capture_default_str();
  pCheck
      ->add_option("--min", check.vecMin,
                   "Fail unless LIST (member, investor, trader) sends at "
                   "least N records; may be repeated")
      ->type_name("LIST=N");
  pCheck->add_flag("--all", check.bAll,
                   "Text: show every finding of a cause, not the first 20");
  pCheck
      ->add_option("--severity", check.vecSeverity,
                   "Give CAUSE's findings this severity (error, warning, "
                   "note or ignore); may be repeated")
      ->type_name("CAUSE=LEVEL");
  pCheck
      ->add_option("--trading-date", check.strTradingDate,
                   "The trading date the member file's date is checked "
                   "against (default: the configuration's)")
      ->type_name("YYYYMMDD");
  CLI::Option* pCheckAgainst =
      pCheck
          ->add_option("--against", check.strAgainst,
                       "INI configuration of the day before: judge the "
                       "change to it too (with --max-change)")
          ->type_name("FILE");
  pCheck
      ->add_option("--against-date", check.strAgainstDate,
                   "Resolve --against's date templates for this day "
                   "(default: --date's)")
      ->type_name("YYYYMMDD");
  CLI::Option* pCheckMaxChange =
      pCheck
          ->add_option("--max-change", check.dMaxChange,
                       "With --against: fail when a list's added, removed "
                       "and changed records exceed PCT percent of the day "
                       "before's, or it shrinks by more")
          ->type_name("PCT")
          ->check(CLI::NonNegativeNumber);
  pCheck
      ->add_option("--settle", check.dSettle,
                   "Judge the files only once their size and time have "
                   "stayed the same for SECONDS, counted from before they "
                   "are read (0: do not watch them)")
      ->type_name("SECONDS")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  pCheck
      ->add_option("--wait", check.dWait,
                   "Give up on files still changing after SECONDS (an "
                   "error)")
      ->type_name("SECONDS")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  pCheck
      ->add_option("--max-age", check.dMaxAge,
                   "On today's day, warn of a file modified more than HOURS "
                   "before, by this machine's clock (0: do not)")
      ->type_name("HOURS")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();

  pCheck
      ->add_option("--html", check.strHtml,
                   "Also write the report as a page for a browser to FILE")
      ->type_name("FILE");
  pCheck
      ->add_option("--html-rows", check.nHtmlRows,
                   "Page: list at most N findings of each cause in a list, "
                   "0 for every one (all are counted, and in the JSON "
                   "report)")
      ->type_name("N")
      ->capture_default_str();

  DiffOptions& diff = pCommand->stDiff;
  diff.strModule = run.strModule;
  CLI::App* pDiff = app.add_subcommand(
      "diff",
      "Run one pass for each of two days and report the records the back "
      "end gets added, removed or changed");
  pDiff
      ->add_option("--config", diff.strConfig,
                   "INI configuration of the day before")
      ->type_name("FILE")
      ->required();
  CLI::Option* pAgainst =
      pDiff
          ->add_option("--against", diff.strAgainst,
                       "INI configuration of the day after (default: the "
                       "same as --config)")
          ->type_name("FILE");
  pDiff
      ->add_option("--date", diff.strDate,
                   "Resolve --config's date templates for this day "
                   "(default: today)")
      ->type_name("YYYYMMDD");
  CLI::Option* pAgainstDate =
      pDiff
          ->add_option("--against-date", diff.strAgainstDate,
                       "Resolve --against's date templates for this day "
                       "(default: --date)")
          ->type_name("YYYYMMDD");
  pDiff->add_option("--module", diff.strModule, "Module to load")
      ->type_name("PATH")
      ->capture_default_str();
  pDiff->add_option("--format", diff.strFormat, "Report as text or JSON lines")
      ->check(formats)
      ->capture_default_str();
  pDiff
      ->add_option("--output", diff.strOutput,
                   "Write the report to FILE instead of standard output")
      ->type_name("FILE");
  CLI::Option* pMaxChange =
      pDiff
          ->add_option("--max-change", diff.dMaxChange,
                       "Exit with code 10 when a list's added, removed and "
                       "changed records exceed PCT percent of the day "
                       "before's, or it shrinks by more")
          ->type_name("PCT")
          ->check(CLI::NonNegativeNumber);
  pDiff
      ->add_option("--html", diff.strHtml,
                   "Also write the report as a page for a browser to FILE")
      ->type_name("FILE");
  pDiff
      ->add_option("--html-rows", diff.nHtmlRows,
                   "Page: list at most N changes of each kind in a list, 0 "
                   "for every one (all are counted, and in the JSON report)")
      ->type_name("N")
      ->capture_default_str();
  pDiff->add_flag("--all", diff.bAll,
                  "Text: show every change of a group, not the first 20");

  CLI::App* pProperties = app.add_subcommand(
      "properties", "Show what the module reports through GetNewProperty");
  pProperties->add_option("--module", run.strModule, "Module to load")
      ->type_name("PATH")
      ->capture_default_str();
  pProperties->add_option("--format", run.strFormat, "JSON or text")
      ->check(formats)
      ->capture_default_str();

  CLI::App* pDecode = app.add_subcommand(
      "decode", "Show raw messages (as written by run --capture)");
  pDecode->add_option("FILE", pCommand->vecFiles, "Message files")->required();
  pDecode->add_option("--format", run.strFormat, "JSON lines or text")
      ->check(formats)
      ->capture_default_str();

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return e.get_exit_code() == 0 ? EXIT_DONE : EXIT_USAGE;
  }
  if (pRun->parsed()) {
    pCommand->eKind = HostCommand::RUN;
    if (run.nTicks > 0 && pPasses->count() == 0) run.nPasses = 0;
    run.bSetLogLevel = pLogLevel->count() > 0;
    run.bExampleConfig = pConfig->count() == 0;
  } else if (pCheck->parsed()) {
    pCommand->eKind = HostCommand::CHECK;
    check.bMaxChange = pCheckMaxChange->count() > 0;
    if (check.bMaxChange && pCheckAgainst->count() == 0) {
      std::cerr << "check: --max-change needs the day before as --against "
                   "FILE\n";
      return EXIT_USAGE;
    }
  } else if (pDiff->parsed()) {
    pCommand->eKind = HostCommand::DIFF;
    diff.bMaxChange = pMaxChange->count() > 0;
    if (pAgainst->count() == 0 && pAgainstDate->count() == 0) {
      std::cerr << "diff: give the day after as --against FILE or "
                   "--against-date YYYYMMDD\n";
      return EXIT_USAGE;
    }
  } else if (pProperties->parsed()) {
    pCommand->eKind = HostCommand::PROPERTIES;
  } else {
    pCommand->eKind = HostCommand::DECODE;
  }
  return -1;
}
