// diff's report in its two forms: JSON lines for scripts, text for a
// person at a terminal.
#ifndef TAVRINK_HOST_OUTPUT_DIFF_REPORT_H_
#define TAVRINK_HOST_OUTPUT_DIFF_REPORT_H_

#include <cstddef>
#include <ostream>

#include "host/diff/diff_result.h"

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

// The verdict as one line, "verdict: pass (...)", the text report's last:
// also what a scheduled job's log gets when the report goes to a file.
void WriteDiffVerdict(const DiffReport& report, std::ostream& out);

#endif  // TAVRINK_HOST_OUTPUT_DIFF_REPORT_H_
