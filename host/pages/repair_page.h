// repair's part of the report page: a table of what was done to each file
// and of each refusal, with the finding and what to do instead; the first
// section of the check page of the copy, or a page of its own when there is
// no check (a refusal, a dry run).
#ifndef TAVRINK_HOST_PAGES_REPAIR_PAGE_H_
#define TAVRINK_HOST_PAGES_REPAIR_PAGE_H_

#include <ostream>

#include "host/repair/repair_result.h"

// Ends with the heading of the check's part when the copy was written.
void WriteRepairSection(const RepairResult& result, std::ostream& out);

// The page with the repairs alone.
void WriteRepairHtml(const RepairResult& result, std::ostream& out);

#endif  // TAVRINK_HOST_PAGES_REPAIR_PAGE_H_
