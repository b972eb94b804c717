// What the reporting commands (check, diff) share: where the report goes,
// how many of its rows are kept, and the end of the run (the page, the
// summary, the exit code).
#ifndef TAVRINK_HOST_COMMANDS_REPORT_RUN_H_
#define TAVRINK_HOST_COMMANDS_REPORT_RUN_H_

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>

#include "host/output/report_file.h"
#include "host/pages/html_page.h"

// The rows of a group the text report shows without --all.
const size_t kTextShown = 20;

struct ReportOptions {
  std::string strFormat = "text";  // "text" or "json"
  std::string strOutput;           // standard output when empty
  std::string strHtml;             // the report page too, when given
  // Rows of the page per group; 0 for every one.
  size_t nHtmlRows = kPageRowsShown;
  bool bAll = false;  // every row of a group, in text

  bool Json() const { return strFormat == "json"; }
  // The rows of a group the text report shows; 0 for every one.
  size_t TextShown() const { return bAll ? 0 : kTextShown; }
  // The rows of a group the text report and the page need kept (nKeepAll:
  // every one); none for the JSON report alone, which is written as the
  // rows are found.
  size_t RowsKept(size_t nKeepAll) const;
};

// The end of a report's run: the page to strHtml when asked for, then the
// summary to the open *pOutput, flushed.
// Returns EXIT_DONE when bAccepted, else iRefusedCode, or EXIT_IO (said on
// standard error) when the page or the report could not be written.
int FinishReport(const ReportOptions& options, CReportFile* pOutput,
                 const std::function<void(std::ostream&)>& fnPage,
                 const std::function<void(std::ostream&)>& fnSummary,
                 bool bAccepted, int iRefusedCode);

// The same for a report with the writers of its page, JSON summary and
// text, and its verdict in bAccepted.
template <typename Report>
int FinishReport(const ReportOptions& options, CReportFile* pOutput,
                 const Report& report,
                 void (*pPage)(const Report&, size_t, std::ostream&),
                 void (*pJsonSummary)(const Report&, std::ostream&),
                 void (*pText)(const Report&, size_t, std::ostream&),
                 int iRefusedCode) {
  return FinishReport(
      options, pOutput,
      [&](std::ostream& out) { pPage(report, options.nHtmlRows, out); },
      [&](std::ostream& out) {
        if (options.Json())
          pJsonSummary(report, out);
        else
          pText(report, options.TextShown(), out);
      },
      report.bAccepted, iRefusedCode);
}

#endif  // TAVRINK_HOST_COMMANDS_REPORT_RUN_H_
