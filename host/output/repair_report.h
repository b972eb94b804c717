// repair's report of what it did to each file, in the forms of check's
// report, written before the check of the copy: JSON lines for scripts, text
// for a person at a terminal.
#ifndef TAVRINK_HOST_OUTPUT_REPAIR_REPORT_H_
#define TAVRINK_HOST_OUTPUT_REPAIR_REPORT_H_

#include <ostream>

#include "host/repair/repair_result.h"

// A "repair" object per step of a file (a file copied unchanged has one
// whose "done" is null), a "refusal" per refused file (its finding's fields
// with "instead"), then one "repair_summary".
void WriteRepairJson(const RepairResult& result, std::ostream& out);

// The day and folder, a table of every file's steps and refusals (with the
// finding and what to do instead), and what happens next.
void WriteRepairText(const RepairResult& result, std::ostream& out);
// Its last line, which also goes to standard error when the report goes to
// a file: refused, a dry run, or where the copy is.
void WriteRepairVerdict(const RepairResult& result, std::ostream& out);

#endif  // TAVRINK_HOST_OUTPUT_REPAIR_REPORT_H_
