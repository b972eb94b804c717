// check's report in its two forms: JSON lines for scripts, text for a
// person at a terminal.
#ifndef TAVRINK_HOST_OUTPUT_CHECK_REPORT_H_
#define TAVRINK_HOST_OUTPUT_CHECK_REPORT_H_

#include <cstddef>
#include <ostream>
#include <string>

#include "host/check/check_result.h"
#include "host/output/report_values.h"

// The JSON-lines form, one object a line, written in three steps as check
// goes: a "file" object per list before the findings, a "finding" object
// per finding as it is found (so that none has to be kept for it), the
// "summary" last.
void WriteCheckJsonFiles(const CheckReport& report, std::ostream& out);
// A finding as its "finding" object (repair's refusals are findings too).
Json FindingJson(const Finding& finding);
void WriteFindingJson(const Finding& finding, std::ostream& out);
// A finding folded under head, a finding of its file that counts it: an
// object of its own that names head ("folded_under").
void WriteFoldedFindingJson(const Finding& finding, const Finding& head,
                            std::ostream& out);
void WriteCheckJsonSummary(const CheckReport& report, std::ostream& out);

// How check watched the files before judging them, in words: the window,
// the wait beyond the work, and a reading again after a change.
std::string WatchText(const CheckReport& report);

// The configuration and date, the files, the findings grouped by cause
// (the first nShown of each, all when nShown is 0; report.stFindings must
// have kept as many), the notes, the verdict; columns aligned by display
// width, so that Chinese text lines up, and long values cut.
void WriteCheckText(const CheckReport& report, size_t nShown,
                    std::ostream& out);

// The verdict as one line, "verdict: pass (...)", the text report's last:
// also what a scheduled job's log gets when the report goes to a file.
void WriteCheckVerdict(const CheckReport& report, std::ostream& out);

#endif  // TAVRINK_HOST_OUTPUT_CHECK_REPORT_H_
