/*
 * Renders the outcome of a repair as HTML: a small facts table, then a table with one row for a
 * refusal, one per repair step, or one saying the file was copied unchanged. WriteRepairSection
 * writes a fragment without a page start or end, so it can sit inside another page.
 * WriteRepairHtml frames the same fragment as a page of its own, with the verdict taken from the
 * result.
 */
#include "host/pages/repair_page.h"

#include <string>

#include "host/pages/html_page.h"
#include "host/records/shown_text.h"

void WriteRepairSection(const RepairResult& result, std::ostream& out) {
  out << "<h2>Repairs</h2>\n<table class=\"facts\"><tr><th>configuration"
         "</th><td>"
      << HtmlText(ShowSystemText(result.strConfig))
      << "</td></tr><tr><th>originals</th><td>"
      << (result.bOriginalsAccepted ? "pass" : "FAIL")
      << "</td></tr><tr><th>copy</th><td>"
      << HtmlText(ShowSystemText(result.strCopyConfig))
      << "</td></tr></table>\n"
      << "<table id=\"repairs\"><thead><tr><th>list</th><th>file</th>"
         "<th>done</th><th>lines</th><th>instead</th></tr></thead><tbody>\n";
  for (const FileRepair& file : result.vecFiles) {
    const char* pList = ListFactOf(file.eList).pName;
    // The opening shared by the rows of this file: a file with three steps gives three rows, each
    // with its list, path and data-list.
    const std::string strStart =
        std::string("<tr data-list=\"") + pList + "\"" +
        (file.bRefused ? " class=\"error\"" : "") + "><td>" + pList +
        "</td><td>" + HtmlText(ShowSystemText(file.strCopy)) + "</td><td>";
    // A refusal takes the file's single row; the continue passes over vecSteps, so steps recorded
    // for a refused file are not shown.
    if (file.bRefused) {
      out << strStart << "refused: " << CauseName(file.stRefusal.eCause) << ": "
          << HtmlText(file.stRefusal.strDetail) << "</td><td class=\"n\">"
          << (file.stRefusal.iLine > 0 ? std::to_string(file.stRefusal.iLine)
                                       : "-")
          << "</td><td>" << HtmlText(file.strInstead) << "</td></tr>\n";
      continue;
    }
    if (file.vecSteps.empty())
      out << strStart
          << "copied byte for byte: nothing to repair</td><td class=\"n\">-"
             "</td><td></td></tr>\n";
    for (const RepairStep& step : file.vecSteps)
      out << strStart << HtmlText(step.strDone) << "</td><td class=\"n\">"
          << step.nLines << "</td><td></td></tr>\n";
  }
  out << "</tbody></table>\n";
  // The check's own facts follow under the verdict, which is the copy's.
  if (result.bWritten) out << "<h2>The copy, checked</h2>\n";
}

void WriteRepairHtml(const RepairResult& result, std::ostream& out) {
  const bool bRefused = result.Refused();
  // The refusal is tested first: a dry run that was refused reads REFUSED, not "dry run".
  WritePageStart("tavrink-host repair " + result.strDate, !bRefused,
                 bRefused         ? "REFUSED: nothing written"
                 : result.bDryRun ? "dry run: nothing written"
                                  : "written",
                 out);
  WriteRepairSection(result, out);
  WritePageEnd(out);
}
