/*
 * Decides how many rows a report must hold and ends its run. RowsKept serves the larger need of
 * text and page. FinishReport writes the page, then the summary, and a failure in either returns
 * EXIT_IO ahead of the report's own verdict.
 */
#include "host/commands/report_run.h"

#include <algorithm>
#include <iostream>

#include "host/commands/command_fail.h"
#include "host/pass/exit_codes.h"

size_t ReportOptions::RowsKept(size_t nKeepAll) const {
  const size_t nText = TextShown();
  size_t nKept = 0;
  // JSON alone keeps 0. Text at its 20 with a page of 50 rows keeps 50; --all in text, or
  // --html-rows 0 with a page, asks for nKeepAll.
  if (!Json()) nKept = nText == 0 ? nKeepAll : nText;
  if (!strHtml.empty())
    nKept = std::max(nKept, nHtmlRows == 0 ? nKeepAll : nHtmlRows);
  return nKept;
}

int FinishReport(const ReportOptions& options, CReportFile* pOutput,
                 const std::function<void(std::ostream&)>& fnPage,
                 const std::function<void(std::ostream&)>& fnSummary,
                 const std::function<void(std::ostream&)>& fnVerdict,
                 bool bAccepted, int iRefusedCode) {
  std::string strError;
  if (!options.strHtml.empty() &&
      !WriteReportFile(options.strHtml, fnPage, &strError))
    return Fail(EXIT_IO, strError);
  fnSummary(pOutput->Stream());
  if (!pOutput->Finish(&strError)) return Fail(EXIT_IO, strError);
  // The verdict waits until Finish succeeds, so it is not printed for a report that could not be
  // written.
  if (pOutput->IsFile()) fnVerdict(std::cerr);
  return bAccepted ? EXIT_DONE : iRefusedCode;
}
