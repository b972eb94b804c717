// check's core: one pass of the module over a day's files beside the
// program's own reading of them, and every record that the back end will
// not get as the file holds it, judged into a verdict.
#ifndef TAVRINK_HOST_CHECK_DAY_CHECK_H_
#define TAVRINK_HOST_CHECK_DAY_CHECK_H_

#include <string>

#include "host/check/check_result.h"
#include "host/check/check_settings.h"

// Where a judged day's findings go, one at a time, in report order: the
// writers of the report implement it. Nothing on the way keeps the
// findings of the record comparisons.
class CheckSink {
 public:
  virtual ~CheckSink() = default;
  // The day is judged (its files and verdict are in report); its findings
  // follow. EXIT_DONE to have them; any other code ends the check with it,
  // the reason in *pError.
  virtual int Begin(const CheckReport& report, std::string* pError) = 0;
  // Each finding that is not ignored, by list and then line, with its
  // severity.
  virtual void Add(const Finding& finding) = 0;
  // A finding of a record comparison that folds under head, a finding of
  // its file which counts it in its detail; it is not one of the report's
  // findings.
  virtual void AddFolded(const Finding& finding, const Finding& head) {
    (void)finding;
    (void)head;
  }
};

// Judges the day settings name: waits for its files to settle when asked,
// reads them, runs the module's pass over them (and over the day before,
// with --against), judges the configuration, the files, the pass and the
// records, gives the verdict, and streams every finding to *pSink. Returns
// EXIT_DONE with the verdict in *pReport and every finding streamed
// counted into pReport->stFindings (which keeps the rows it was made to
// keep), or the exit code of what kept the day from being judged
// (configuration, module, sink), with the reason in *pError.
int CheckDay(const CheckSettings& settings, CheckSink* pSink,
             CheckReport* pReport, std::string* pError);

#endif  // TAVRINK_HOST_CHECK_DAY_CHECK_H_
