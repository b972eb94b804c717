// check's report as a page for a browser: the verdict, the day, the
// configuration and the files at the top; per list a bar chart of the
// records in the file and sent; the findings as a table that can be
// filtered by list and cause; the notes.
#ifndef TAVRINK_HOST_PAGES_CHECK_PAGE_H_
#define TAVRINK_HOST_PAGES_CHECK_PAGE_H_

#include <ostream>

#include "host/output/check_report.h"

void WriteCheckHtml(const CheckReport& report, std::ostream& out);

#endif  // TAVRINK_HOST_PAGES_CHECK_PAGE_H_
