// tavrink-host diff: one pass of the module for each of two days, and what
// changes between the records the back end gets on the one and the other.
#ifndef TAVRINK_HOST_COMMANDS_DIFF_COMMAND_H_
#define TAVRINK_HOST_COMMANDS_DIFF_COMMAND_H_

#include <cstddef>
#include <string>

#include "host/pages/html_page.h"

struct DiffOptions {
  std::string strModule;
  std::string strConfig;       // the day before
  std::string strAgainst;      // the day after; strConfig when empty
  std::string strDate;         // of strConfig, YYYYMMDD; today when empty
  std::string strAgainstDate;  // of strAgainst; strDate when empty
  std::string strFormat = "text";
  std::string strOutput;  // standard output when empty
  std::string strHtml;    // the report page too, when given
  // Rows of the page per change of a kind and list; 0 for every one.
  size_t nHtmlRows = kPageRowsShown;
  bool bMaxChange = false;
  double dMaxChange = 0;  // percent
  bool bAll = false;      // every change of a group, in text
};

// Returns EXIT_DONE, EXIT_CHANGE_TOO_LARGE when --max-change fails a list,
// or the code of what kept the comparison from being made (usage,
// configuration, module, output).
int DiffCommand(const DiffOptions& options);

#endif  // TAVRINK_HOST_COMMANDS_DIFF_COMMAND_H_
