// diff's report as a page for a browser: the verdict, the two days, their
// configurations and files at the top; per list a bar chart of yesterday's
// and today's records and of those added, removed and changed; the changes
// as a table that can be filtered by list and kind; the notes.
#ifndef TAVRINK_HOST_PAGES_DIFF_PAGE_H_
#define TAVRINK_HOST_PAGES_DIFF_PAGE_H_

#include <ostream>

#include "host/output/diff_report.h"

void WriteDiffHtml(const DiffReport& report, std::ostream& out);

#endif  // TAVRINK_HOST_PAGES_DIFF_PAGE_H_
