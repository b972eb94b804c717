// tavrink-host check: one pass of the module over a day's files beside the
// host's own reading of them, and a report of every record that the back
// end will not get as the file holds it.
#ifndef TAVRINK_HOST_COMMANDS_CHECK_COMMAND_H_
#define TAVRINK_HOST_COMMANDS_CHECK_COMMAND_H_

#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "host/check/check_settings.h"
#include "host/commands/report_run.h"

namespace CLI {
class App;
}  // namespace CLI

struct CheckOptions {
  std::string strModule;
  std::string strConfig;
  std::string strDate;  // YYYYMMDD; today when empty
  ReportOptions stReport;
  std::string strFailOn = "error";
  std::vector<std::string> vecMin;  // "member=N", "investor=N", "trader=N"
  // "[LIST:]CAUSE=error|warning|note|ignore", in order: the later one of a
  // cause and list wins.
  std::vector<std::string> vecSeverity;
  std::string strTradingDate;  // YYYYMMDD; the INI's when empty
  // --against: the day before, whose change to this day is judged too.
  std::string strAgainst;
  std::string strAgainstDate;  // its --date; this day's when empty
  // "[LIST:][KIND=]PCT", in order.
  std::vector<std::string> vecMaxChange;
  std::string strPolicy;  // --policy: the gate's file; none when empty
  // --settle: wait until the files have stayed the same this long, at
  // most --wait seconds.
  double dSettle = kDefaultSettle;
  double dWait = 300;
  double dMaxAge = kDefaultMaxAge;  // hours; 0: not judged
  std::set<std::string> setGiven;   // the options given ("--wait", ...)
};

// Declares check and its options on the program's command line, into
// *pOptions (whose module is the default).
CLI::App* AddCheckCommand(CLI::App* pApp, CheckOptions* pOptions);
// check's options on another command that ends with a check (repair).
void AddCheckOptions(CLI::App* pCommand, CheckOptions* pOptions);
// After the command line is parsed: what the options' own checks cannot
// tell. -1 when check can run; otherwise EXIT_USAGE, explained on standard
// error.
int FinishCheckOptions(const CLI::App& check, CheckOptions* pOptions);

// The options, checked, as the settings check judges by; false with the
// reason in *pError.
bool ReadCheckSettings(const CheckOptions& options, CheckSettings* pSettings,
                       std::string* pError);

// What a command that ends with a check writes before check's own report,
// in each of its forms (repair's list of repairs); none when empty.
struct ReportFirst {
  std::function<void(std::ostream&)> fnText;
  std::function<void(std::ostream&)> fnJson;
  std::function<void(std::ostream&)> fnPage;
};

// Checks the day settings name and writes the report as output asks, first
// what first holds. Returns as CheckCommand does.
int CheckAndReport(const CheckSettings& settings, const ReportOptions& output,
                   const ReportFirst& first);

// Returns EXIT_DONE when the day passes, EXIT_CHECK_FAILED when it does
// not, or the code of what kept the check from being made (configuration,
// module, output).
int CheckCommand(const CheckOptions& options);

#endif  // TAVRINK_HOST_COMMANDS_CHECK_COMMAND_H_
