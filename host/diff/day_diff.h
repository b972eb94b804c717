// diff's core: one pass of the module for each of two days, every change
// between the records the back end gets on the one and the other, the
// notes that explain a list that sent nothing, and the verdict of
// --max-change.
#ifndef TAVRINK_HOST_DIFF_DAY_DIFF_H_
#define TAVRINK_HOST_DIFF_DAY_DIFF_H_

#include <string>

#include "host/day_files/day_paths.h"
#include "host/diff/diff_result.h"
#include "host/diff/list_changes.h"
#include "host/diff/max_change.h"

struct DiffSettings {
  std::string strModule;
  std::string strBefore;  // configuration of the day before
  Day dayBefore;
  std::string strAfter;  // and of the day after
  Day dayAfter;
  ChangeLimits stMaxChange;  // past one a list fails; none when not given
};

// Where the changes go, one at a time, as they are found: the writers
// implement it; nothing on the way keeps them all.
class DiffSink : public ChangeSink {
 public:
  // Both days have run (they are in report); the changes follow. EXIT_DONE
  // to have them; any other code ends diff with it, the reason in *pError.
  virtual int Begin(const DiffReport& report, std::string* pError) = 0;
};

// Runs both days, hands every change to *pSink (counting each into
// pReport->stChanges, which keeps the rows it was made to keep), and gives
// the verdict. Returns EXIT_DONE with the verdict in *pReport, or the exit
// code of what kept the days from being compared (configuration, module,
// sink), with the reason in *pError.
int DiffDays(const DiffSettings& settings, DiffSink* pSink, DiffReport* pReport,
             std::string* pError);

#endif  // TAVRINK_HOST_DIFF_DAY_DIFF_H_
