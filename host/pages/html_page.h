// The pieces of the report pages of check and diff: one self-contained
// HTML file (UTF-8, no network, no external scripts, styles or fonts) that
// an operator opens in a browser or attaches to the day's ticket. Tables
// can be filtered by a few lines of inline script; with script off the
// page shows every row.
#ifndef TAVRINK_HOST_PAGES_HTML_PAGE_H_
#define TAVRINK_HOST_PAGES_HTML_PAGE_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "host/pass/day_pass.h"
#include "host/records/list_facts.h"

// The rows a page lists of each cause (check) or kind of change (diff) in
// a list, by default (--html-rows); the rest are counted, and in the JSON
// report. A page's size then follows the number of causes, not of
// findings, and it opens about as fast on the worst day as on a clean one
// (fewer than the text report's 20: each row listed adds to the time a
// browser takes to open the page).
const size_t kPageRowsShown = 10;

// The widest a value from the day's files is shown on a page, in columns
// (a Chinese character takes two); a longer one is cut and marked, and
// whole in its tooltip.
const size_t kPageValueWidth = 48;

// strText made safe as HTML text and attribute value: the values come from
// the day's files and paths, which are outside input. Bytes that are not
// UTF-8 and control characters show as \xHH.
std::string HtmlText(const std::string& strText);

// A value as the text reports show it (quotes around an empty one or one
// with spaces at its ends, "-" for none), for HTML.
std::string HtmlCell(bool bPresent, const std::string& strText);

// HtmlCell, cut to kPageValueWidth: the cut value ends in "…" and shows
// the whole one as its tooltip (title), which a reader can also copy.
std::string HtmlValueCell(bool bPresent, const std::string& strText);

// The row after the rows listed of a group (a list and a cause or kind of
// change) that has nMore beyond them: how many, and that every one is in
// the JSON report and in the text report with --all. It spans nColumns
// and carries the group's data-list and data-strFilter, so that the
// filters keep it with its rows; they do not count it as one.
void WriteMoreRow(const std::string& strList, const std::string& strFilter,
                  const std::string& strValue, int nColumns, uint64_t nMore,
                  std::ostream& out);

// The document up to the opening of its body's main part: the title, the
// styles, a heading and the verdict.
void WritePageStart(const std::string& strTitle, bool bAccepted,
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
