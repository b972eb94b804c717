// check's report as a page for a browser: the verdict, the day and the
// configuration, then in the first screen the count of every cause of
// each list (a table and a chart per list); the files; per list a bar
// chart of the records in the file and sent; the findings as a table that
// can be filtered by list and cause, listing at most nRows of each cause
// in a list with a line on how many more there are and where; the notes.
#ifndef TAVRINK_HOST_PAGES_CHECK_PAGE_H_
#define TAVRINK_HOST_PAGES_CHECK_PAGE_H_

#include <cstddef>
#include <functional>
#include <ostream>

#include "host/output/check_report.h"

// nRows 0 lists every finding; report.stFindings must have kept as many.
// fnFirst (when given) writes a section of its own under the verdict, before
// the day's (repair's list of repairs).
void WriteCheckHtml(
    const CheckReport& report, size_t nRows, std::ostream& out,
    const std::function<void(std::ostream&)>& fnFirst = nullptr);

#endif  // TAVRINK_HOST_PAGES_CHECK_PAGE_H_
