// The pieces of the report pages of check and diff: one self-contained
// HTML file (UTF-8, no network, no external scripts, styles or fonts) that
// an operator opens in a browser or attaches to the day's ticket. Tables
// can be filtered by a few lines of inline script; with script off the
// page shows every row.
#ifndef TAVRINK_HOST_PAGES_HTML_PAGE_H_
#define TAVRINK_HOST_PAGES_HTML_PAGE_H_

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "host/pass/day_pass.h"
#include "host/records/list_facts.h"

// strText made safe as HTML text and attribute value: the values come from
// the day's files and paths, which are outside input. Bytes that are not
// UTF-8 and control characters show as \xHH.
std::string HtmlText(const std::string& strText);

// A value as the text reports show it (quotes around an empty one or one
// with spaces at its ends, "-" for none), for HTML.
std::string HtmlCell(bool bPresent, const std::string& strText);

// The document up to the opening of its body's main part: the title, the
// styles, a heading and the verdict.
void WritePageStart(const std::string& strTitle, bool bPass,
                    const std::string& strVerdict, std::ostream& out);
// The run's notes as a list under their heading; nothing when there are none.
void WriteNotes(const std::vector<std::string>& vecNotes, std::ostream& out);
// The filter script and the end of the document.
void WritePageEnd(std::ostream& out);

struct ChartBar {
  std::string strLabel;  // "in the file", "added", ...
  uint64_t nValue;
  std::string strClass;  // the bar's colour: "count", "added", ...
};

// A small horizontal bar chart as inline SVG, the bars scaled to the
// largest; each bar a <rect class="bar ..."> with data-label and
// data-value.
void WriteBarChart(const std::string& strTitle,
                   const std::vector<ChartBar>& vecBars, std::ostream& out);

// The cells of a list's file in a files table: its size, its time, and
// its path followed by strRemarks (HTML), or "(not configured)".
void WriteFileCells(const DayList& list, const std::string& strRemarks,
                    std::ostream& out);

// The "Records" section: a bar chart per list, whose title and bars chart
// gives.
void WriteListCharts(
    const std::function<void(ListKind eList, std::string* pTitle,
                             std::vector<ChartBar>* pBars)>& chart,
    std::ostream& out);

// A filter of a table's rows: rows whose attribute data-NAME equals the
// chosen value are shown, all of them for "all".
struct TableFilter {
  std::string strName;   // "list", "cause", "kind"
  std::string strLabel;  // shown before the choice
  std::vector<std::string> vecValues;
};

// The filters of the table with id strTable, hidden until the script
// runs (with script off they could not work). The location's fragment may
// preset them: report.html#list=investor&kind=added.
void WriteFilters(const std::string& strTable,
                  const std::vector<TableFilter>& vecFilters,
                  std::ostream& out);

#endif  // TAVRINK_HOST_PAGES_HTML_PAGE_H_
