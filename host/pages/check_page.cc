#include "host/pages/check_page.h"

#include <string>
#include <vector>

#include "host/day_files/text_encoding.h"
#include "host/output/report_values.h"
#include "host/pages/html_page.h"

namespace {

std::string Number(bool bKnown, uint64_t n) {
  return bKnown ? std::to_string(n) : "-";
}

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

void WriteFindings(const CheckReport& report, std::ostream& out) {
  out << "<h2>Findings</h2>\n<p>"
      << Plural(report.Count(SEVERITY_ERROR), "error") << ", "
      << Plural(report.Count(SEVERITY_WARNING), "warning") << ", "
      << Plural(report.Count(SEVERITY_NOTE), "note") << "</p>\n";
  std::vector<TableFilter> vecFilters = {{"list", "list", {}},
                                         {"cause", "cause", {}}};
  for (int i = 0; i < kListCount; ++i) {
    for (const Finding& finding : report.vecFindings) {
      if (finding.eList != i) continue;
      vecFilters[0].vecValues.push_back(ListFactOf(finding.eList).pName);
      break;
    }
  }
  for (int c = 0; c < kCauseCount; ++c) {
    for (const Finding& finding : report.vecFindings) {
      if (finding.eCause != c) continue;
      vecFilters[1].vecValues.push_back(CauseName(finding.eCause));
      break;
    }
  }
  WriteFilters("findings", vecFilters, out);
  out << "<table id=\"findings\"><thead><tr><th>list</th><th>severity</th>"
         "<th>cause</th><th>line</th><th>key</th><th>field</th>"
         "<th>in the file</th><th>sent</th><th>detail</th></tr></thead>"
         "<tbody>\n";
  for (const Finding& finding : report.vecFindings) {
    const char* pList = ListFactOf(finding.eList).pName;
    const char* pSeverity = SeverityName(finding.eSeverity);
    const char* pCause = CauseName(finding.eCause);
    out << "<tr class=\"" << pSeverity << "\" data-list=\"" << pList
        << "\" data-cause=\"" << pCause << "\"><td>" << pList << "</td><td>"
        << pSeverity << "</td><td>" << pCause << "</td><td class=\"n\">"
        << (finding.iLine > 0 ? std::to_string(finding.iLine) : "-")
        << "</td><td class=\"k\">" << HtmlCell(finding.bHasKey, finding.strKey)
        << "</td><td>" << HtmlCell(!finding.strField.empty(), finding.strField)
        << "</td><td class=\"v\">"
        << HtmlCell(finding.bHasValues, finding.strFileValue)
        << "</td><td class=\"v\">"
        << HtmlCell(finding.bHasValues, finding.strSentValue) << "</td><td>"
        << HtmlCell(!finding.strDetail.empty(), finding.strDetail)
        << "</td></tr>\n";
  }
  out << "</tbody></table>\n";
}

}  // namespace

void WriteCheckHtml(const CheckReport& report, std::ostream& out) {
  std::string strVerdict = report.bPass ? "pass" : "FAIL";
  strVerdict += " (fails on " + report.strFailOn +
                ", severities: " + report.PolicyText() + ")";
  WritePageStart("tavrink-host check " + report.strDate, report.bPass,
                 strVerdict, out);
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
      << "</td></tr></table>\n";
  if (!report.vecMinimumsMissed.empty()) {
    out << "<ul id=\"minimums\">\n";
    for (const MinimumMissed& missed : report.vecMinimumsMissed)
      out << "<li>" << ListFactOf(missed.eList).pName << ": " << missed.nSent
          << " sent, fewer than --min " << missed.nMin << "</li>\n";
    out << "</ul>\n";
  }
  WriteFiles(report, out);

  WriteListCharts(
      [&](ListKind eList, std::string* pTitle, std::vector<ChartBar>* pBars) {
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
        << HtmlText(against.strDate) << "</p>\n<table id=\"against\">"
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
  WriteFindings(report, out);
  WriteNotes(report.vecNotes, out);
  WritePageEnd(out);
}
