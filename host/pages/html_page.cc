/*
 * Supplies the building blocks the report pages share: escaping, table cells, charts, filter boxes
 * and the frame of the page with its style and script inline. Callers write the start, then their
 * sections, then the end; nothing is remembered between calls, so this order is theirs to keep.
 * Filtering happens in the browser: the script joins a filter box to its table by id, and each
 * choice to the rows by a data attribute of the same name.
 */
#include "host/pages/html_page.h"

#include <algorithm>
#include <cstdio>

#include "host/output/text_table.h"
#include "host/records/shown_text.h"

namespace {

// Fonts every Windows and Linux desktop has, with Chinese glyphs in each
// list's CJK names.
const char kStyle[] = R"(
body{font-family:"Segoe UI","Microsoft YaHei","微软雅黑",SimSun,"宋体","Noto Sans CJK SC","Noto Sans SC","WenQuanYi Micro Hei","Source Han Sans SC","PingFang SC",sans-serif;margin:24px;color:#1d232a;background:#fff;font-size:14px;line-height:1.45}
h1{font-size:22px;margin:0 0 8px}
h2{font-size:17px;margin:28px 0 8px;border-bottom:1px solid #d5dae0;padding-bottom:4px}
table{border-collapse:collapse;margin:6px 0}
th,td{border:1px solid #d5dae0;padding:3px 8px;text-align:left;vertical-align:top}
th{background:#eef1f4;font-weight:600}
td.n{text-align:right;font-variant-numeric:tabular-nums}
td.v{white-space:pre-wrap;overflow-wrap:anywhere;max-width:420px}
td.k{white-space:nowrap}
td.p{overflow-wrap:anywhere;min-width:260px}
table.facts th{background:none;border:none;padding:1px 12px 1px 0}
table.facts td{border:none;padding:1px 0}
.verdict{display:inline-block;font-weight:700;padding:3px 12px;border-radius:4px;color:#fff;margin:4px 0 10px}
.verdict.pass{background:#2e7d32}
.verdict.fail{background:#c62828}
.charts{display:flex;flex-wrap:wrap;gap:12px 28px}
.chart figcaption{font-weight:600;margin-bottom:2px}
.chart figure,figure.chart{margin:0}
rect.count{fill:#607d8b}
rect.sent{fill:#1565c0}
rect.added{fill:#2e7d32}
rect.removed{fill:#c62828}
rect.changed{fill:#ef6c00}
svg text{font-size:12px;fill:#1d232a}
.filters{margin:6px 0;padding:6px 8px;background:#f6f7f9;border:1px solid #d5dae0;display:inline-block}
.filters label{margin-right:14px}
.muted{color:#66717d}
.f{display:block}
.f b{font-weight:600;color:#44505c;margin-right:2px}
ul.notes li{white-space:pre-wrap}
tr.more td{background:#f6f7f9;color:#44505c;font-style:italic}
.cut{border-bottom:1px dotted #66717d;cursor:help}
rect.error{fill:#c62828}
rect.warning{fill:#ef6c00}
rect.note{fill:#607d8b}
tr.error td:first-child{border-left:4px solid #c62828}
tr.warning td:first-child{border-left:4px solid #ef6c00}
)";

// Shows the filters, presets them from the location's fragment, and hides
// the rows that do not match whenever a choice changes. A "more" row goes
// with its group's rows and is not counted as one.
const char kScript[] = R"(
document.querySelectorAll(".filters").forEach(function (box) {
  var rows = document.getElementById(box.dataset.table).tBodies[0].rows;
  var selects = box.querySelectorAll("select"), shown = box.querySelector("output");
  var preset = new URLSearchParams(location.hash.slice(1));
  function apply() {
    var n = 0, all = 0;
    for (var i = 0; i < rows.length; ++i) {
      var ok = true, more = rows[i].classList.contains("more");
      selects.forEach(function (s) { if (s.value !== "" && rows[i].dataset[s.name] !== s.value) ok = false; });
      rows[i].hidden = !ok;
      if (!more) { ++all; if (ok) ++n; }
    }
    shown.textContent = n + " of " + all + " listed rows shown";
  }
  selects.forEach(function (s) {
    if (preset.has(s.name)) s.value = preset.get(s.name);
    s.addEventListener("change", apply);
  });
  box.hidden = false;
  apply();
});
)";

// The bars start at the label width, and the longest one takes the full bar width; all three are
// in SVG units.
const int kChartLabelWidth = 110;
const int kChartBarWidth = 200;
const int kChartRowHeight = 22;

}  // namespace

// Makes bad or control characters showable first and escapes the markup characters after that, in
// one pass, so the ampersand of an entity just written is not escaped again: a<b becomes a&lt;b.
// Both quotes are covered, so the result also fits inside an attribute. Going byte by byte is fine
// for UTF-8, whose multi-byte characters contain no ASCII bytes.
std::string HtmlText(const std::string& strText) {
  const std::string strShown = EscapeControls(ShowUtf8(strText));
  std::string strOut;
  strOut.reserve(strShown.size() + 16);
  for (char c : strShown) {
    switch (c) {
      case '&':
        strOut += "&amp;";
        break;
      case '<':
        strOut += "&lt;";
        break;
      case '>':
        strOut += "&gt;";
        break;
      case '"':
        strOut += "&quot;";
        break;
      case '\'':
        strOut += "&#39;";
        break;
      default:
        strOut.push_back(c);
    }
  }
  return strOut;
}

// Keeps three cases apart: an absent value is a muted dash, an empty one a pair of quotes, and one
// with a space at either end is quoted so that the space can be seen.
std::string HtmlCell(bool bPresent, const std::string& strText) {
  if (!bPresent) return "<span class=\"muted\">-</span>";
  // empty() has to be tested first, since front() and back() are undefined on an empty string.
  if (strText.empty() || strText.front() == ' ' || strText.back() == ' ')
    return "&quot;" + HtmlText(strText) + "&quot;";
  return HtmlText(strText);
}

std::string HtmlValueCell(bool bPresent, const std::string& strText) {
  const std::string strShown = EscapeControls(ShowUtf8(strText));
  // The width is measured on the text as shown and in columns, so a CJK character counts as two. A
  // longer value is cut with the mark included in the width, and the whole text stays in the title
  // attribute; the cut form gets no added quotes.
  if (!bPresent || DisplayWidth(strShown) <= kPageValueWidth)
    return HtmlCell(bPresent, strText);
  return "<span class=\"cut\" title=\"" + HtmlText(strText) + "\">" +
         HtmlText(CutToWidth(strShown, kPageValueWidth, "…")) + "</span>";
}

// strFilter becomes part of an attribute name: "cause" gives data-cause. It must equal the name of
// a filter of the table, so that the row is shown and hidden with its group.
void WriteMoreRow(const std::string& strList, const std::string& strFilter,
                  const std::string& strValue, int nColumns, uint64_t nMore,
                  std::ostream& out) {
  out << "<tr class=\"more\" data-list=\"" << HtmlText(strList) << "\" data-"
      << HtmlText(strFilter) << "=\"" << HtmlText(strValue)
      << "\"><td colspan=\"" << nColumns << "\">… and " << nMore << " more "
      << HtmlText(strValue) << " in " << HtmlText(strList)
      << ", not listed here: every one is in the JSON report (--format "
         "json) and in the text report with --all</td></tr>\n";
}

void WritePageStart(const std::string& strTitle, bool bAccepted,
                    const std::string& strVerdict, std::ostream& out) {
  out << "<!DOCTYPE html>\n<html lang=\"zh-Hans\">\n<head>\n"
         "<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, "
         "initial-scale=1\">\n"
      << "<title>" << HtmlText(strTitle) << "</title>\n<style>" << kStyle
      << "</style>\n</head>\n<body>\n<h1>" << HtmlText(strTitle) << "</h1>\n"
      << "<div id=\"verdict\" class=\"verdict " << (bAccepted ? "pass" : "fail")
      << "\">" << HtmlText(strVerdict) << "</div>\n";
}

void WriteNotes(const std::vector<std::string>& vecNotes, std::ostream& out) {
  if (vecNotes.empty()) return;
  out << "<h2>Notes</h2>\n<ul class=\"notes\">\n";
  for (const std::string& strNote : vecNotes)
    out << "<li>" << HtmlText(strNote) << "</li>\n";
  out << "</ul>\n";
}

void WritePageEnd(std::ostream& out) {
  // The script runs as soon as it is read and looks its tables up by id, so it must come after
  // them.
  out << "<script>" << kScript << "</script>\n</body>\n</html>\n";
}

void WriteBarChart(const std::string& strTitle,
                   const std::vector<ChartBar>& vecBars, std::ostream& out) {
  uint64_t nMax = 0;
  for (const ChartBar& bar : vecBars) nMax = std::max(nMax, bar.nValue);
  // The extra 70 leaves room for the number to the right of the longest bar: that number starts at
  // 110 + 200 + 6 = 316 of 380.
  const int iWidth = kChartLabelWidth + kChartBarWidth + 70;
  const int iHeight = kChartRowHeight * static_cast<int>(vecBars.size()) + 4;
  std::string strLabel = strTitle;
  for (const ChartBar& bar : vecBars)
    strLabel += ", " + bar.strLabel + " " + std::to_string(bar.nValue);
  out << "<figure class=\"chart\" data-chart=\"" << HtmlText(strTitle)
      << "\"><figcaption>" << HtmlText(strTitle) << "</figcaption>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << iWidth
      << "\" height=\"" << iHeight << "\" viewBox=\"0 0 " << iWidth << ' '
      << iHeight << "\" role=\"img\" aria-label=\"" << HtmlText(strLabel)
      << "\">\n";
  int iY = 2;
  for (const ChartBar& bar : vecBars) {
    // A bar of a value above zero stays visible however small its share.
    const int iBar =
        nMax == 0
            ? 0
            : std::max<int>(
                  bar.nValue > 0 ? 1 : 0,
                  static_cast<int>(static_cast<double>(bar.nValue) *
                                   kChartBarWidth / static_cast<double>(nMax)));
    out << "<text x=\"0\" y=\"" << iY + 14 << "\">" << HtmlText(bar.strLabel)
        << "</text><rect class=\"bar " << HtmlText(bar.strClass) << "\" x=\""
        << kChartLabelWidth << "\" y=\"" << iY + 2 << "\" width=\"" << iBar
        << "\" height=\"" << kChartRowHeight - 6 << "\" data-label=\""
        << HtmlText(bar.strLabel) << "\" data-value=\"" << bar.nValue
        << "\"><title>" << HtmlText(bar.strLabel) << ": " << bar.nValue
        << "</title></rect><text x=\"" << kChartLabelWidth + iBar + 6
        << "\" y=\"" << iY + 14 << "\">" << bar.nValue << "</text>\n";
    iY += kChartRowHeight;
  }
  out << "</svg></figure>\n";
}

// strTable must be the id of a table on the same page. The box starts hidden and the script
// reveals it, so without scripts no dead controls appear.
void WriteFilters(const std::string& strTable,
                  const std::vector<TableFilter>& vecFilters,
                  std::ostream& out) {
  out << "<div class=\"filters\" data-table=\"" << HtmlText(strTable)
      << "\" hidden>\n";
  for (const TableFilter& filter : vecFilters) {
    out << "<label>" << HtmlText(filter.strLabel) << " <select name=\""
        << HtmlText(filter.strName) << "\"><option value=\"\">all</option>";
    // An option without a value attribute has its text as its value, so this text must equal the
    // data attribute of the rows; the empty value of "all" matches every row.
    for (const std::string& strValue : filter.vecValues)
      out << "<option>" << HtmlText(strValue) << "</option>";
    out << "</select></label>\n";
  }
  out << "<output></output></div>\n";
}

void WriteListCharts(
    const std::function<void(ListKind eList, std::string* pTitle,
                             std::vector<ChartBar>* pBars)>& chart,
    std::ostream& out) {
  out << "<h2>Records</h2>\n<div class=\"charts\">\n";
  for (int i = 0; i < kListCount; ++i) {
    // Title and bars are new for each list, so the callback always fills empty ones.
    std::string strTitle;
    std::vector<ChartBar> vecBars;
    chart(static_cast<ListKind>(i), &strTitle, &vecBars);
    WriteBarChart(strTitle, vecBars, out);
  }
  out << "</div>\n";
}

void WriteFileCells(const DayList& list, const std::string& strRemarks,
                    std::ostream& out) {
  const FileFacts& file = list.stFile;
  // A folder is tested for before existence, so it never shows a size; a missing file shows a
  // dash.
  out << "<td class=\"n\">"
      << (file.bFolder   ? std::string("(folder)")
          : file.bExists ? std::to_string(file.nSize)
                         : std::string("-"))
      << "</td><td>" << HtmlCell(!file.strModified.empty(), file.strModified)
      << "</td><td class=\"p\">";
  // strRemarks is written unescaped and must already be HTML. A list that is not configured shows
  // neither path nor remarks.
  if (!list.bConfigured)
    out << "<span class=\"muted\">(not configured)</span>";
  else
    out << HtmlText(ShowSystemText(list.strResolved)) << strRemarks;
  out << "</td>";
}
