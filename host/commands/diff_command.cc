/*
 * Turns the command line's strings into DiffSettings, runs DiffDays and ends the report.
 * CDiffOutput links the two halves: Begin opens the CReportFile, push_back streams JSON rows into
 * it, and FinishReport adds the summary to the same file. The limits and days are parsed first, so
 * a wrong one ends the run before the report is opened.
 */
#include "host/commands/diff_command.h"

#include "host/commands/command_fail.h"
#include "host/commands/option_values.h"
#include "host/diff/day_diff.h"
#include "host/output/diff_report.h"
#include "host/output/report_file.h"
#include "host/pages/diff_page.h"
#include "host/pass/exit_codes.h"

namespace {

// Where diff's changes go as they are found: written to the JSON report at
// once; the text report and the page only show the first of each group,
// which the report's tally keeps.
class CDiffOutput : public DiffSink {
 public:
  // Keeps a reference and a pointer to what DiffCommand holds; both must outlive the sink.
  CDiffOutput(const ReportOptions& options, CReportFile* pFile)
      : m_options(options), m_pFile(pFile) {}

  int Begin(const DiffReport&, std::string* pError) override {
    // push_back writes to the stream opened here, so Begin must come first.
    return m_pFile->Open(m_options.strOutput, pError) ? EXIT_DONE : EXIT_IO;
  }
  void push_back(Change change) override {
    if (m_options.Json()) WriteChangeJson(change, m_pFile->Stream());
  }

 private:
  const ReportOptions& m_options;
  CReportFile* m_pFile;
};

}  // namespace

int DiffCommand(const DiffOptions& options) {
  DiffSettings settings;
  settings.strModule = options.strModule;
  settings.strBefore = options.strConfig;
  settings.strAfter =
      options.strAgainst.empty() ? options.strConfig : options.strAgainst;
  settings.dayBefore = Today();
  std::string strError;
  for (const std::string& strItem : options.vecMaxChange)
    if (!settings.stMaxChange.Set(strItem, FROM_COMMAND_LINE, "--max-change",
                                  &strError))
      return Fail(EXIT_USAGE, strError);
  if (!ParseDayOption("--date", options.strDate, &settings.dayBefore,
                      &strError))
    return Fail(EXIT_USAGE, strError);
  // Set only after --date is read, so that without --against-date both days are --date's, or today
  // when neither is given.
  settings.dayAfter = settings.dayBefore;
  if (!ParseDayOption("--against-date", options.strAgainstDate,
                      &settings.dayAfter, &strError))
    return Fail(EXIT_USAGE, strError);

  const ReportOptions& output = options.stReport;
  DiffReport report;
  // The tally's row limit must be in place before DiffDays gets the report; a JSON report without
  // a page keeps 0 rows.
  report.stChanges = CChangeTally(output.RowsKept(CChangeTally::kKeepAll));
  CReportFile file;
  CDiffOutput sink(output, &file);
  const int iCode = DiffDays(settings, &sink, &report, &strError);
  if (iCode != EXIT_DONE) return Fail(iCode, strError);
  return FinishReport(output, &file, report, WriteDiffHtml,
                      WriteDiffJsonSummary, WriteDiffText,
                      EXIT_CHANGE_TOO_LARGE);
}
