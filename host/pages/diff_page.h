// diff's report as a page for a browser: the verdict, the two days, their
// configurations and files at the top; the count of every kind of change
// of each list; per list a bar chart of yesterday's and today's records
// and of those added, removed and changed; the changes as a table that can
// be filtered by list and kind, listing at most nRows of each kind in a
// list with a line on how many more there are and where; the notes.
#ifndef TAVRINK_HOST_PAGES_DIFF_PAGE_H_
#define TAVRINK_HOST_PAGES_DIFF_PAGE_H_

#include <cstddef>
#include <ostream>

#include "host/output/diff_report.h"

// nRows 0 lists every change; report.stChanges must have kept as many.
void WriteDiffHtml(const DiffReport& report, size_t nRows, std::ostream& out);

#endif  // TAVRINK_HOST_PAGES_DIFF_PAGE_H_
