/*
 * Streams the result of a check as one HTML page, section by section, each helper reading the same
 * const report and appending its part. The findings arrive grouped by list and cause, and those
 * groups supply the causes table, its charts, the filter choices and the finding rows. The page
 * start has to be written first and the page end last, because the end brings the script that
 * works the filters on the findings table. Texts of the report are escaped just before they are
 * written.
 */
#include "host/pages/check_page.h"

#include <string>
#include <vector>

#include "host/output/check_report.h"
#include "host/output/report_values.h"
#include "host/pages/html_page.h"
#include "host/records/shown_text.h"

namespace {

// An unknown count prints as "-", so that it can't be taken for a real zero: Number(false, 0)
// gives "-" and Number(true, 0) gives "0".
std::string Number(bool bKnown, uint64_t n) {
  return bKnown ? std::to_string(n) : "-";
}

// Writes one row per list, loaded or not. Five cells are written here and the last three (size,
// modified, path) by WriteFileCells, so the header must keep those three at its end in that order.
void WriteFiles(const CheckReport& report, std::ostream& out) {
  out << "<h2>Files</h2>\n<table id=\"files\"><thead><tr><th>list</th>"
         "<th>loaded</th><th>in the file</th><th>sent</th><th>encoding</th>"
         "<th>size (bytes)</th><th>modified</th><th>path</th></tr></thead>"
         "<tbody>\n";
  for (int i = 0; i < kListCount; ++i) {
    const ListReport& list = report.lists[i];
    out << "<tr data-list=\"" << ListFactOf(static_cast<ListKind>(i)).pName
        << "\"><td>" << ListFactOf(static_cast<ListKind>(i)).pName
        << "</td><td>" << (list.bLoaded ? "yes" : "no")
        << "</td><td class=\"n\">" << Number(list.bCounted, list.nInFile)
        << "</td><td class=\"n\">" << list.nSent << "</td><td>"
        << HtmlCell(list.stFile.bRead, list.strEncoding) << "</td>";
    // The remarks are ready HTML that WriteFileCells appends to the path unescaped, so the
    // report's texts have to be escaped here. A templated list that failed to load gets both
    // lines, the configured one first.
    std::string strRemarks;
    if (list.bTemplated)
      strRemarks += "<br><span class=\"muted\">configured as " +
                    HtmlText(ShowSystemText(list.strConfigured)) + "</span>";
    if (!list.strError.empty())
      strRemarks += "<br>not loaded: " + HtmlText(list.ErrorText());
    WriteFileCells(list, strRemarks, out);
    out << "</tr>\n";
  }
  out << "</tbody></table>\n";
}

// The count of every cause of each list, near the top: what the day's
// trouble is, before any row of it.
void WriteCauses(const CheckReport& report, std::ostream& out) {
  out << "<h2>Findings by cause</h2>\n<p id=\"counts\">"
      << Plural(report.Count(SEVERITY_ERROR), "error") << ", "
      << Plural(report.Count(SEVERITY_WARNING), "warning") << ", "
      << Plural(report.Count(SEVERITY_NOTE), "note") << "</p>\n";
  if (report.stFindings.Total() == 0) return;
  out << "<table id=\"causes\"><thead><tr><th>list</th><th>cause</th>"
         "<th>severity</th><th>findings</th></tr></thead><tbody>\n";
  for (int i = 0; i < kListCount; ++i) {
    const char* pList = ListFactOf(static_cast<ListKind>(i)).pName;
    for (const CauseTally* pGroup :
         report.stFindings.GroupsOf(static_cast<ListKind>(i))) {
      const char* pSeverity = SeverityName(pGroup->eSeverity);
      const char* pCause = CauseName(pGroup->eCause);
      // The fragment uses the names list and cause, which WriteFindings also gives its filters and
      // data attributes. The page script looks choices up by these names, so they can only be
      // renamed together.
      out << "<tr class=\"" << pSeverity << "\"><td>" << pList << "</td><td>"
          << "<a href=\"#list=" << pList << "&amp;cause=" << pCause << "\">"
          << pCause << "</a></td><td>" << pSeverity << "</td><td class=\"n\">"
          << pGroup->nFindings << "</td></tr>\n";
    }
  }
  out << "</tbody></table>\n<div class=\"charts\">\n";
  for (int i = 0; i < kListCount; ++i) {
    const ListKind eList = static_cast<ListKind>(i);
    // The severity name doubles as the bar's class, which the style sheet colours for error,
    // warning and note. A list without findings gets no chart.
    std::vector<ChartBar> vecBars;
    for (const CauseTally* pGroup : report.stFindings.GroupsOf(eList))
      vecBars.push_back(ChartBar{CauseName(pGroup->eCause), pGroup->nFindings,
                                 SeverityName(pGroup->eSeverity)});
    if (!vecBars.empty())
      WriteBarChart(std::string(ListFactOf(eList).pName) + " findings", vecBars,
                    out);
  }
  out << "</div>\n";
}

// nRows caps each cause of a list on its own, not the whole table: with nRows 10, two causes of 50
// findings each in one list give 20 rows and two closing lines.
void WriteFindings(const CheckReport& report, size_t nRows, std::ostream& out) {
  out << "<h2>Findings</h2>\n";
  const std::vector<const CauseTally*> vecGroups = report.stFindings.Groups();
  // Returning here leaves out the filter box along with the table. A box without its table would
  // stop the script, which reads the rows of the element it finds by id.
  if (vecGroups.empty()) {
    out << "<p>No findings.</p>\n";
    return;
  }
  std::vector<TableFilter> vecFilters = {{"list", "list", {}},
                                         {"cause", "cause", {}}};
  for (int i = 0; i < kListCount; ++i)
    if (!report.stFindings.GroupsOf(static_cast<ListKind>(i)).empty())
      vecFilters[0].vecValues.push_back(
          ListFactOf(static_cast<ListKind>(i)).pName);
  // Only the value added last is compared, so a cause is offered once as long as Groups() yields
  // equal causes side by side: A, A, B gives the choices A and B, but A, B, A would give A twice.
  for (const CauseTally* pGroup : vecGroups)
    if (vecFilters[1].vecValues.empty() ||
        vecFilters[1].vecValues.back() != CauseName(pGroup->eCause))
      vecFilters[1].vecValues.push_back(CauseName(pGroup->eCause));
  WriteFilters("findings", vecFilters, out);
  out << "<table id=\"findings\"><thead><tr><th>list</th><th>severity</th>"
         "<th>cause</th><th>line</th><th>key</th><th>field</th>"
         "<th>in the file</th><th>sent</th><th>detail</th></tr></thead>"
         "<tbody>\n";
  // By list, then cause: each cause's rows of a list together, with the
  // line of the ones not listed after them.
  for (int i = 0; i < kListCount; ++i) {
    for (const CauseTally* pGroup :
         report.stFindings.GroupsOf(static_cast<ListKind>(i))) {
      const char* pList = ListFactOf(pGroup->eList).pName;
      const char* pCause = CauseName(pGroup->eCause);
      size_t nListed = 0;
      for (const Finding& finding : pGroup->vecKept) {
        // The test comes before the increment, so nListed is exactly the number of rows written.
        // With nRows 0 only vecKept limits them.
        if (nRows != 0 && nListed >= nRows) break;
        ++nListed;
        const char* pSeverity = SeverityName(finding.eSeverity);
        out << "<tr class=\"" << pSeverity << "\" data-list=\"" << pList
            << "\" data-cause=\"" << pCause << "\"><td>" << pList << "</td><td>"
            << pSeverity << "</td><td>" << pCause << "</td><td class=\"n\">"
            << (finding.iLine > 0 ? std::to_string(finding.iLine) : "-")
            << "</td><td class=\"k\">"
            << HtmlValueCell(finding.bHasKey, finding.strKey) << "</td><td>"
            << HtmlCell(!finding.strField.empty(), finding.strField)
            << "</td><td class=\"v\">"
            << HtmlValueCell(finding.bHasValues, finding.strFileValue)
            << "</td><td class=\"v\">"
            << HtmlValueCell(finding.bHasValues, finding.strSentValue)
            << "</td><td>"
            << HtmlCell(!finding.strDetail.empty(), finding.strDetail)
            << "</td></tr>\n";
      }
      // nFindings can exceed what was kept, so the remainder is taken from it and not from
      // vecKept. With 7 findings, 5 kept and nRows 2, the line says 5 more; with nRows 0 it says 2
      // more. The 9 is the number of columns in the header.
      if (nListed < pGroup->nFindings)
        WriteMoreRow(pList, "cause", pCause, 9, pGroup->nFindings - nListed,
                     out);
    }
  }
  out << "</tbody></table>\n";
}

}  // namespace

// The gate in force, each setting with where it came from: below the
// findings, so that the first screen keeps the verdict and its causes.
void WriteSettings(const CheckReport& report, std::ostream& out) {
  out << "<h2>The gate in force</h2>\n";
  out << "<table class=\"facts\" id=\"settings\"><thead><tr><th>setting</th>"
         "<th>value</th><th>from</th></tr></thead><tbody>\n";
  for (const ShownSetting& setting : report.vecSettings)
    out << "<tr><td>" << HtmlText(setting.strName) << "</td><td>"
        << HtmlText(ShowSystemText(setting.strValue)) << "</td><td>"
        << SettingFromName(setting.eFrom) << "</td></tr>\n";
  out << "</tbody></table>\n";
}

void WriteCheckHtml(const CheckReport& report, size_t nRows, std::ostream& out,
                    const std::function<void(std::ostream&)>& fnFirst) {
  // WritePageStart picks the colour from bAccepted and not from this text, so word and colour must
  // come from the same flag.
  std::string strVerdict = report.bAccepted ? "pass" : "FAIL";
  strVerdict += " (fails on " + report.strFailOn +
                ", severities: " + report.PolicyText() + ")";
  WritePageStart("tavrink-host check " + report.strDate, report.bAccepted,
                 strVerdict, out);
  // Calling an empty std::function throws, and the default argument is empty. The callback writes
  // inside the open body, so it must close the tags it opens.
  if (fnFirst) fnFirst(out);
  out << "<table class=\"facts\"><tr><th>date</th><td>"
      << HtmlText(report.strDate) << "</td></tr><tr><th>configuration</th><td>"
      << HtmlText(ShowSystemText(report.strConfig))
      << "</td></tr><tr><th>trading date</th><td>"
      << HtmlText(report.strTradingDate) << " (from "
      << HtmlText(report.strTradingDateFrom) << ")"
      << "</td></tr><tr><th>date check</th><td>"
      << (report.bDateCheck ? "on" : "off")
      << "</td></tr><tr><th>severities</th><td id=\"policy\">"
      << HtmlText(report.PolicyText())
      << "</td></tr><tr><th>timer calls</th><td>" << report.nTimerCalls
      << "</td></tr><tr><th>files watched</th><td id=\"watch\">"
      << HtmlText(WatchText(report)) << "</td></tr></table>\n";
  if (!report.vecMinimumsMissed.empty()) {
    out << "<ul id=\"minimums\">\n";
    for (const MinimumMissed& missed : report.vecMinimumsMissed)
      out << "<li>" << ListFactOf(missed.eList).pName << ": " << missed.nSent
          << " sent, fewer than --min " << missed.nMin << "</li>\n";
    out << "</ul>\n";
  }
  WriteCauses(report, out);
  WriteFiles(report, out);

  WriteListCharts(
      [&](ListKind eList, std::string* pTitle, std::vector<ChartBar>* pBars) {
        // A list whose file was not counted gets a bar of 0 here, where the files table shows "-".
        const ListReport& list = report.lists[eList];
        *pTitle = ListFactOf(eList).pName;
        *pBars = {{"in the file", list.bCounted ? list.nInFile : 0, "count"},
                  {"sent", list.nSent, "sent"}};
      },
      out);

  const AgainstReport& against = report.stAgainst;
  if (against.bGiven) {
    out << "<h2>Change from the day before</h2>\n<p>"
        << HtmlText(ShowSystemText(against.strConfig)) << ", "
        << HtmlText(PathsDateLabel(against.strDate, against.bTemplated))
        << "</p>\n<table id=\"against\">"
        << "<thead><tr><th>list</th><th>before</th><th>today</th>"
           "<th>added</th><th>removed</th><th>changed</th></tr></thead>"
           "<tbody>\n";
    for (int i = 0; i < kListCount; ++i) {
      const ListDiff& diff = against.lists[i];
      out << "<tr><td>" << ListFactOf(static_cast<ListKind>(i)).pName
          << "</td><td class=\"n\">" << diff.nBefore << "</td><td class=\"n\">"
          << diff.nAfter << "</td><td class=\"n\">" << diff.nAdded
          << "</td><td class=\"n\">" << diff.nRemoved << "</td><td class=\"n\">"
          << diff.nChanged << "</td></tr>\n";
    }
    out << "</tbody></table>\n";
  }
  WriteFindings(report, nRows, out);
  WriteSettings(report, out);
  WriteNotes(report.vecNotes, out);
  // Closes the body and the document, so every section has to be written before it.
  WritePageEnd(out);
}
