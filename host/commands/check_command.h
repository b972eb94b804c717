// tavrink-host check: one pass of the module over a day's files beside the
// host's own reading of them, and a report of every record that the back
// end will not get as the file holds it.
#ifndef TAVRINK_HOST_COMMANDS_CHECK_COMMAND_H_
#define TAVRINK_HOST_COMMANDS_CHECK_COMMAND_H_

#include <cstddef>
#include <string>
#include <vector>

#include "host/check/check_settings.h"
#include "host/pages/html_page.h"

struct CheckOptions {
  std::string strModule;
  std::string strConfig;
  std::string strDate;  // YYYYMMDD; today when empty
  std::string strFormat = "text";
  std::string strOutput;  // standard output when empty
  std::string strFailOn = "error";
  std::vector<std::string> vecMin;  // "member=N", "investor=N", "trader=N"
  bool bAll = false;                // every finding of a cause, in text
  std::string strHtml;              // the report page too, when given
  // Rows of the page per finding of a cause; 0 for every one.
  size_t nHtmlRows = kPageRowsShown;
  // "CAUSE=error|warning|note|ignore", in order: the later one wins.
  std::vector<std::string> vecSeverity;
  std::string strTradingDate;  // YYYYMMDD; the INI's when empty
  // --against: the day before, whose change to this day is judged too.
  std::string strAgainst;
  std::string strAgainstDate;  // its --date; this day's when empty
  bool bMaxChange = false;
  double dMaxChange = 0;
  // --settle: wait until the files have stayed the same this long, at
  // most --wait seconds.
  double dSettle = kDefaultSettle;
  double dWait = 300;
  double dMaxAge = kDefaultMaxAge;  // hours; 0: not judged
};

// Returns EXIT_DONE when the day passes, EXIT_CHECK_FAILED when it does
// not, or the code of what kept the check from being made (configuration,
// module, output).
int CheckCommand(const CheckOptions& options);

#endif  // TAVRINK_HOST_COMMANDS_CHECK_COMMAND_H_
