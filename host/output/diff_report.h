// What diff found, and its two forms: JSON lines for scripts, text for a
// person at a terminal.
#ifndef TAVRINK_HOST_OUTPUT_DIFF_REPORT_H_
#define TAVRINK_HOST_OUTPUT_DIFF_REPORT_H_

#include <ostream>
#include <string>
#include <vector>

#include "host/diff/change_tally.h"
#include "host/diff/list_changes.h"
#include "host/pass/day_pass.h"

struct DiffReport {
  DayPass stBefore;  // the days, without their records
  DayPass stAfter;
  ListDiff lists[kListCount];
  CChangeTally stChanges;   // counted, and the first rows kept
  bool bMaxChange = false;  // --max-change given
  double dMaxChange = 0;
  std::vector<std::string> vecFailures;  // why --max-change fails the run
  std::vector<std::string> vecNotes;     // the days' notes, marked by day
  bool bPass = true;
};

// The share of yesterday's records that were added, removed or changed, in
// percent, rounded to two decimals; false when yesterday sent none and
// today some (no share of nothing).
bool ChangePercent(const ListDiff& diff, double* pPercent);

// What --max-change PCT finds of one list, in words: its changes past the
// share, its shrinking past it.
void JudgeListChange(const ListDiff& diff, double dMaxChange,
                     std::vector<std::string>* pFailures);

// Applies --max-change PCT: a list whose added, removed and changed records
// together exceed PCT percent of yesterday's count (any, when yesterday
// sent none), or that shrinks by more than PCT percent, fails the run.
void JudgeMaxChange(double dMaxChange, DiffReport* pReport);

// The JSON-lines form, one object a line, written as diff goes: a
// "change" object per change as it is found (a "duplicate" object for a
// key sent more than once on a day, before its changes), so that none has
// to be kept for it; the "summary" last.
void WriteChangeJson(const Change& change, std::ostream& out);
void WriteDiffJsonSummary(const DiffReport& report, std::ostream& out);

// The days, per list the counts, the changes grouped by kind and list (the
// first nShown of each, all when nShown is 0; report.stChanges must have
// kept as many), long values cut, the notes, the verdict.
void WriteDiffText(const DiffReport& report, size_t nShown, std::ostream& out);

#endif  // TAVRINK_HOST_OUTPUT_DIFF_REPORT_H_
