#include "host/commands/diff_command.h"

#include <algorithm>
#include <iostream>

#include "host/diff/change_limits.h"
#include "host/diff/day_pair.h"
#include "host/output/diff_report.h"
#include "host/output/report_file.h"
#include "host/pages/diff_page.h"
#include "host/pass/exit_codes.h"
#include "host/records/shown_text.h"

namespace {

const size_t kTextShown = 20;

int Fail(int iCode, const std::string& strText) {
  std::cerr << "tavrink-host: error: " << strText << '\n';
  return iCode;
}

bool DayOf(const std::string& strDate, const char* pOption, Day* pDay,
           std::string* pError) {
  if (strDate.empty() || ParseDay(strDate, pDay)) return true;
  *pError = std::string(pOption) + " " + strDate + " is not a day as YYYYMMDD";
  return false;
}

void AddNotes(const char* pDay, const std::vector<std::string>& vecNotes,
              std::vector<std::string>* pNotes) {
  for (const std::string& strNote : vecNotes)
    pNotes->push_back(std::string(pDay) + ": " + strNote);
}

// Why a list of the day sent no record: what an operator looks at first
// when a whole list shows as removed.
std::string NoRecordReason(ListKind eKind, const DayPass& day) {
  const DayList& list = day.lists[eKind];
  std::string strWhy;
  if (!list.bConfigured)
    strWhy = "it is not configured";
  else if (!list.stFile.strError.empty())
    strWhy = "its file did not load: " + list.stFile.strError + " (" +
             ShowSystemText(list.strResolved) + ")";
  else if (eKind == LIST_MEMBER && day.stPass.bHeldBack)
    strWhy = "the trading-date check held it back";
  else if (list.stFile.nSize == 0)
    strWhy = "its file is empty (" + ShowSystemText(list.strResolved) + ")";
  else
    strWhy =
        "its file loaded but no record was sent (see the module's "
        "lines; check tells record by record)";
  return std::string("the ") + ListFactOf(eKind).pName +
         " list sent no record: " + strWhy;
}

// Where diff's changes go as they are found: counted and, while their
// group has room, kept for the text report and the page, and written to
// the JSON report at once.
class CDiffSink : public ChangeSink {
 public:
  CDiffSink(CChangeTally* pTally, std::ostream* pJson)
      : m_pTally(pTally), m_pJson(pJson) {}

  void push_back(Change change) override {
    if (m_pJson != nullptr) WriteChangeJson(change, *m_pJson);
    m_pTally->Add(change);
  }

 private:
  CChangeTally* m_pTally;
  std::ostream* m_pJson;  // null for the text report
};

}  // namespace

int DiffCommand(const DiffOptions& options) {
  Day before = Today();
  std::string strError;
  if (!DayOf(options.strDate, "--date", &before, &strError))
    return Fail(EXIT_USAGE, strError);
  Day after = before;
  if (!DayOf(options.strAgainstDate, "--against-date", &after, &strError))
    return Fail(EXIT_USAGE, strError);
  const std::string strAgainst =
      options.strAgainst.empty() ? options.strConfig : options.strAgainst;

  DiffReport report;
  int iCode = RunDayPass(options.strModule, options.strConfig, before,
                         &report.stBefore, &strError);
  if (iCode != EXIT_DONE) return Fail(iCode, strError);
  iCode = RunDayPass(options.strModule, strAgainst, after, &report.stAfter,
                     &strError);
  if (iCode != EXIT_DONE) return Fail(iCode, strError);

  // The JSON report is written as the changes are found; the text report
  // and the page only show the first of each group, so only as many are
  // kept (every one for the text report with --all).
  const bool bJson = options.strFormat == "json";
  const size_t nText = options.bAll ? 0 : kTextShown;
  size_t nKept = 0;
  if (!bJson) nKept = nText == 0 ? CChangeTally::kKeepAll : nText;
  if (!options.strHtml.empty())
    nKept = std::max(nKept, options.nHtmlRows == 0 ? CChangeTally::kKeepAll
                                                   : options.nHtmlRows);
  report.stChanges = CChangeTally(nKept);
  CReportFile output;
  if (!output.Open(options.strOutput, &strError))
    return Fail(EXIT_IO, strError);
  CDiffSink sink(&report.stChanges, bJson ? &output.Stream() : nullptr);
  for (int i = 0; i < kListCount; ++i) {
    SentList& vecBefore = report.stBefore.stPass.vecSent[i];
    SentList& vecAfter = report.stAfter.stPass.vecSent[i];
    report.lists[i] =
        DiffList(static_cast<ListKind>(i), vecBefore, vecAfter, &sink);
    vecBefore.clear();
    vecAfter.clear();
  }
  for (int i = 0; i < kListCount; ++i) {
    const ListDiff& diff = report.lists[i];
    if (diff.nAfter == 0 && diff.nBefore > 0)
      report.vecNotes.push_back(
          "after: " + NoRecordReason(static_cast<ListKind>(i), report.stAfter));
    if (diff.nBefore == 0 && diff.nAfter > 0)
      report.vecNotes.push_back(
          "before: " +
          NoRecordReason(static_cast<ListKind>(i), report.stBefore));
  }
  AddNotes("before", report.stBefore.vecNotes, &report.vecNotes);
  AddNotes("after", report.stAfter.vecNotes, &report.vecNotes);
  NoteCodePage(&report.vecNotes);
  if (options.bMaxChange) {
    JudgeMaxChange(options.dMaxChange, &report);
  } else {
    std::string strSameDate;
    if (JudgeSameDate(PairDayOf(report.stBefore), PairDayOf(report.stAfter),
                      "--date", &strSameDate))
      report.vecNotes.push_back(strSameDate);
  }

  if (!options.strHtml.empty() && !WriteReportFile(
                                      options.strHtml,
                                      [&](std::ostream& out) {
                                        WriteDiffHtml(report, options.nHtmlRows,
                                                      out);
                                      },
                                      &strError))
    return Fail(EXIT_IO, strError);
  if (bJson)
    WriteDiffJsonSummary(report, output.Stream());
  else
    WriteDiffText(report, nText, output.Stream());
  if (!output.Finish(&strError)) return Fail(EXIT_IO, strError);
  // A report written to a file leaves the console its verdict, for the log
  // of a scheduled job.
  if (output.IsFile()) WriteDiffVerdict(report, std::cerr);
  return report.bAccepted ? EXIT_DONE : EXIT_CHANGE_TOO_LARGE;
}
