/*
 * Runs the module once for each day, then compares the days list by list while the changes stream
 * to the caller's sink. A wrapper around the sink counts each change into the report on the way.
 * Notes and the verdict come last, because they rest on the counts the comparison leaves behind. A
 * failing pass or a refusing sink ends the run with its exit code before any list is compared.
 */
#include "host/diff/day_diff.h"

#include <vector>

#include "host/diff/change_limits.h"
#include "host/pass/day_pass.h"
#include "host/pass/exit_codes.h"
#include "host/records/shown_text.h"

namespace {

void AddNotes(const char* pDay, const std::vector<std::string>& vecNotes,
              std::vector<std::string>* pNotes) {
  for (const std::string& strNote : vecNotes)
    pNotes->push_back(std::string(pDay) + ": " + strNote);
}

// Why a list of the day sent no record: what an operator looks at first
// when a whole list shows as removed.
std::string NoRecordReason(ListKind eKind, const DayPass& day) {
  const DayList& list = day.lists[eKind];
  // The first reason that fits wins. A load error is asked for before the size, so that a file
  // that did not load is not called empty.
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

// Counts each change into the report's tally on its way to the sink.
class CCounted : public ChangeSink {
 public:
  CCounted(CChangeTally* pTally, ChangeSink* pSink)
      : m_pTally(pTally), m_pSink(pSink) {}
  void push_back(Change change) override {
    // The sink gets a copy, so the tally still sees the change whole.
    m_pSink->push_back(change);
    m_pTally->Add(change);
  }

 private:
  CChangeTally* m_pTally;
  ChangeSink* m_pSink;
};

}  // namespace

int DiffDays(const DiffSettings& settings, DiffSink* pSink, DiffReport* pReport,
             std::string* pError) {
  DiffReport& report = *pReport;
  int iCode = RunDayPass(settings.strModule, settings.strBefore,
                         settings.dayBefore, &report.stBefore, pError);
  if (iCode != EXIT_DONE) return iCode;
  iCode = RunDayPass(settings.strModule, settings.strAfter, settings.dayAfter,
                     &report.stAfter, pError);
  if (iCode != EXIT_DONE) return iCode;
  // Called once both days are in the report but before its lists, notes and verdict are filled in.
  iCode = pSink->Begin(report, pError);
  if (iCode != EXIT_DONE) return iCode;
  CCounted counted(&report.stChanges, pSink);
  for (int i = 0; i < kListCount; ++i) {
    SentList& vecBefore = report.stBefore.stPass.vecSent[i];
    SentList& vecAfter = report.stAfter.stPass.vecSent[i];
    report.lists[i] =
        DiffList(static_cast<ListKind>(i), vecBefore, vecAfter, &counted);
    // The records are dropped as soon as their list is compared, which keeps the report free of
    // them. DiffList has taken the sizes by then; code further down must use the counts in
    // report.lists.
    vecBefore.clear();
    vecAfter.clear();
  }
  // A list gets a note only when one day sent records and the other none; empty on both days is no
  // change to explain.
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
  // Without limits bAccepted keeps its initial true. A list past its limit still returns
  // EXIT_DONE: the failure is in the verdict, not in the code.
  if (settings.stMaxChange.Any()) JudgeMaxChange(settings.stMaxChange, &report);
  return EXIT_DONE;
}
