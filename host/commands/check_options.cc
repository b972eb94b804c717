// check's part of the command line.
#include <CLI/CLI.hpp>

#include "host/commands/check_command.h"
#include "host/commands/command_options.h"

// Binds each option to a field of *pOptions. CLI11 writes to these fields when it parses, so
// *pOptions must stay in place until then. A field's initial value is the option's default, which
// capture_default_str puts into the help.
void AddCheckOptions(CLI::App* pCheck, CheckOptions* pOptions) {
  CheckOptions& check = *pOptions;
  AddFileOption(pCheck, "--config", &check.strConfig,
                "INI configuration of the day")
      ->required();
  AddModuleOption(pCheck, &check.strModule);
  AddDayOption(pCheck, "--date", &check.strDate,
               "Resolve the paths' date templates for this day "
               "(default: today)");
  AddFormatOption(pCheck, &check.stReport.strFormat,
                  "Report as text or JSON lines");
  AddOutputOption(pCheck, &check.stReport);
  // A word outside the set is a parse error, so ReadCheckSettings can take the value over without
  // checking it again.
  pCheck
      ->add_option("--fail-on", check.strFailOn,
                   "The least severity that fails the day (errors and "
                   "lists that send nothing always do)")
      ->check(CLI::IsMember({"error", "warning", "never"}))
      ->capture_default_str();
  // Items are only collected here; type_name merely labels them in the help. ReadCheckSettings
  // takes them apart, so a malformed one passes the parse and is reported there.
  pCheck
      ->add_option("--min", check.vecMin,
                   "Fail unless LIST (member, investor, trader) sends at "
                   "least N records; may be repeated")
      ->type_name("LIST=N");
  AddAllFlag(pCheck, &check.stReport, "finding of a cause");
  pCheck
      ->add_option("--severity", check.vecSeverity,
                   "Give CAUSE's findings this severity (error, warning, "
                   "note or ignore), in every list or in LIST's alone; "
                   "may be repeated")
      ->type_name("[LIST:]CAUSE=LEVEL");
  AddDayOption(pCheck, "--trading-date", &check.strTradingDate,
               "The trading date the member file's date is checked "
               "against (default: the configuration's)");
  AddFileOption(pCheck, "--against", &check.strAgainst,
                "INI configuration of the day before: judge the change to "
                "it too (with --max-change)");
  AddDayOption(pCheck, "--against-date", &check.strAgainstDate,
               "Resolve --against's date templates for this day "
               "(default: --date's)");
  // Can be given without --against, since the policy may name the day before; ReadCheckSettings
  // refuses limits that have neither.
  AddMaxChangeOption(pCheck, &check.vecMaxChange,
                     "With the day before: fail when a list's added, "
                     "removed and changed records exceed PCT percent of "
                     "the day before's, or it shrinks by more");
  AddFileOption(pCheck, "--policy", &check.strPolicy,
                "Read the gate (severities, change limits, the day before, "
                "minimums, settling) from this INI file; the command line's "
                "options override it");
  // Fractions are allowed: CFileWatch makes 1.5 seconds a window of 1500 milliseconds.
  pCheck
      ->add_option("--settle", check.dSettle,
                   "Judge the files only once their size and time have "
                   "stayed the same for SECONDS, counted from before they "
                   "are read (0: do not watch them)")
      ->type_name("SECONDS")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  // 0 is accepted too: the deadline is then reached at once, and Settle looks a single time
  // without sleeping.
  pCheck
      ->add_option("--wait", check.dWait,
                   "Give up on files still changing after SECONDS (an "
                   "error)")
      ->type_name("SECONDS")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  // Fractions work here as well: 0.5 is a limit of 30 minutes in JudgeAge.
  pCheck
      ->add_option("--max-age", check.dMaxAge,
                   "On today's day, warn of a file modified more than HOURS "
                   "before, by this machine's clock (0: do not)")
      ->type_name("HOURS")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  AddPageOptions(pCheck, &check.stReport, "findings of each cause");
}

// The caller keeps the returned subcommand to ask, after parsing, whether it was the one given.
CLI::App* AddCheckCommand(CLI::App* pApp, CheckOptions* pOptions) {
  CLI::App* pCheck = pApp->add_subcommand(
      "check",
      "Run one pass and report every record the back end will not get as "
      "the day's files hold it");
  AddCheckOptions(pCheck, pOptions);
  return pCheck;
}

// Must run after the parse and before ReadCheckSettings. Without setGiven each option would look
// like a default, and a policy's value would win over one typed on the command line. Nothing is
// refused here, so the result is always -1.
int FinishCheckOptions(const CLI::App& check, CheckOptions* pOptions) {
  pOptions->setGiven = GivenOptions(check);
  return -1;
}
