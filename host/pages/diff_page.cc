/*
 * Streams the comparison of two days as one HTML page, from the verdict and the two days down to
 * the single changes and the notes. The changes are held in tallies by kind and list, each with a
 * full count and the changes kept for listing; the table of kinds uses the counts, the table of
 * changes uses both. The filter names, the data attributes of the rows and the link fragments have
 * to agree, since the page script matches them by name.
 */
#include "host/pages/diff_page.h"

#include <string>
#include <vector>

#include "host/diff/change_limits.h"
#include "host/pages/html_page.h"
#include "host/records/shown_text.h"

namespace {

void WriteDays(const DiffReport& report, std::ostream& out) {
  out << "<table class=\"facts\">";
  // Looping over pointers avoids copying a day, and comparing addresses tells the two apart even
  // when their dates and configurations are equal.
  for (const DayPass* pDay : {&report.stBefore, &report.stAfter})
    out << "<tr><th>" << (pDay == &report.stBefore ? "before" : "after")
        << "</th><td>" << HtmlText(pDay->strDate) << "</td><td>&nbsp;"
        << HtmlText(ShowSystemText(pDay->strConfig)) << "</td></tr>";
  out << "</table>\n";
  if (!report.vecFailures.empty()) {
    out << "<ul id=\"failures\">\n";
    for (const std::string& strFailure : report.vecFailures)
      out << "<li>" << HtmlText(strFailure) << "</li>\n";
    out << "</ul>\n";
  }
}

void WriteFiles(const DiffReport& report, std::ostream& out) {
  out << "<h2>Files</h2>\n<table id=\"files\"><thead><tr><th>day</th>"
         "<th>list</th><th>size (bytes)</th><th>modified</th><th>path</th>"
         "</tr></thead><tbody>\n";
  for (const DayPass* pDay : {&report.stBefore, &report.stAfter}) {
    for (int i = 0; i < kListCount; ++i) {
      const DayList& list = pDay->lists[i];
      out << "<tr><td>" << HtmlText(pDay->strDate) << "</td><td>"
          << ListFactOf(static_cast<ListKind>(i)).pName << "</td>";
      // The remark is added to the path as it stands, so the error is escaped here and the dash
      // before it is plain text. An empty string adds nothing.
      WriteFileCells(list,
                     list.stFile.strError.empty()
                         ? std::string()
                         : " — " + HtmlText(list.stFile.strError),
                     out);
      out << "</tr>\n";
    }
  }
  out << "</tbody></table>\n";
}

std::string Times(uint64_t n) {
  return "sent " + std::to_string(n) + (n == 1 ? " time" : " times");
}

void WriteRecord(const Change& change, std::ostream& out);

// Writes one row of seven cells. The cell for the value before is opened ahead of the switch and
// the one for the value after is closed behind it, so each case must itself close the first and
// open the second; a case that did not would leave the row one cell short.
void WriteChange(const Change& change, std::ostream& out) {
  const ListFact& fact = ListFactOf(change.eList);
  const char* pKind = ChangeKindName(change.eKind);
  out << "<tr data-list=\"" << fact.pName << "\" data-kind=\"" << pKind
      << "\"><td>" << fact.pName << "</td><td>" << pKind
      << "</td><td class=\"k\">" << HtmlValueCell(true, change.strKey)
      << "</td><td class=\"n\">"
      << (change.nOccurrence > 0 ? std::to_string(change.nOccurrence) : "-")
      << "</td><td>";
  // iField is read for a changed field only; the other kinds concern a whole record and show a
  // dash.
  if (change.eKind == CHANGE_CHANGED)
    out << fact.pFields[change.iField].pName;
  else
    out << "<span class=\"muted\">-</span>";
  out << "</td><td class=\"v\">";
  switch (change.eKind) {
    case CHANGE_CHANGED:
      out << HtmlValueCell(true, change.strBefore) << "</td><td class=\"v\">"
          << HtmlValueCell(true, change.strAfter);
      break;
    case CHANGE_REMOVED:
      WriteRecord(change, out);
      out << "</td><td class=\"v\"><span class=\"muted\">-</span>";
      break;
    case CHANGE_ADDED:
      out << "<span class=\"muted\">-</span></td><td class=\"v\">";
      WriteRecord(change, out);
      break;
    // A duplicate has counts in place of values: a key sent once before and three times after
    // reads "sent 1 time" and "sent 3 times".
    case CHANGE_DUPLICATE:
      out << Times(change.nBeforeCount) << "</td><td class=\"v\">"
          << Times(change.nAfterCount);
      break;
  }
  out << "</td></tr>\n";
}

void WriteRecord(const Change& change, std::ostream& out) {
  const ListFact& fact = ListFactOf(change.eList);
  // Both bounds are needed, as the record and the list's field table may differ in length: 5
  // values against 4 field names print 4 pairs, and 3 values against 4 names print 3. The class f
  // puts each pair on a line of its own.
  for (size_t i = 0;
       i < change.vecRecord.size() && i < static_cast<size_t>(fact.nFields);
       ++i)
    out << "<span class=\"f\"><b>" << fact.pFields[i].pName << "</b> "
        << HtmlValueCell(true, change.vecRecord[i]) << "</span>";
}

// The count of every kind of change of each list, near the top.
void WriteKinds(const DiffReport& report, std::ostream& out) {
  out << "<h2>Changes by kind</h2>\n";
  if (report.stChanges.Total() == 0) {
    out << "<p id=\"counts\">No changes.</p>\n";
    return;
  }
  out << "<table id=\"kinds\"><thead><tr><th>list</th><th>change</th>"
         "<th>count</th></tr></thead><tbody>\n";
  for (int i = 0; i < kListCount; ++i) {
    const char* pList = ListFactOf(static_cast<ListKind>(i)).pName;
    for (int k = 0; k < kChangeKindCount; ++k) {
      const KindTally& group = report.stChanges.Of(static_cast<ChangeKind>(k),
                                                   static_cast<ListKind>(i));
      if (group.nChanges == 0) continue;
      const char* pKind = ChangeKindName(static_cast<ChangeKind>(k));
      out << "<tr><td>" << pList << "</td><td><a href=\"#list=" << pList
          << "&amp;kind=" << pKind << "\">" << pKind
          << "</a></td><td class=\"n\">" << group.nChanges << "</td></tr>\n";
    }
  }
  out << "</tbody></table>\n";
}

void WriteChanges(const DiffReport& report, size_t nRows, std::ostream& out) {
  out << "<h2>Changes</h2>\n";
  if (report.stChanges.Total() == 0) {
    out << "<p>No changes.</p>\n";
    return;
  }
  std::vector<TableFilter> vecFilters = {{"list", "list", {}},
                                         {"kind", "change", {}}};
  // The initializers need at least three lists and four kinds to compile; entries beyond those
  // would start as false by the language's rule.
  bool bList[kListCount] = {false, false, false};
  bool bKind[kChangeKindCount] = {false, false, false, false};
  // Marks each list and kind that has a change, so that the filters offer no choice without one.
  // The flags are then read in index order, which keeps the choices in enum order and free of
  // repeats.
  for (int k = 0; k < kChangeKindCount; ++k) {
    for (int i = 0; i < kListCount; ++i) {
      if (report.stChanges
              .Of(static_cast<ChangeKind>(k), static_cast<ListKind>(i))
              .nChanges == 0)
        continue;
      bList[i] = true;
      bKind[k] = true;
    }
  }
  for (int i = 0; i < kListCount; ++i)
    if (bList[i])
      vecFilters[0].vecValues.push_back(
          ListFactOf(static_cast<ListKind>(i)).pName);
  for (int k = 0; k < kChangeKindCount; ++k)
    if (bKind[k])
      vecFilters[1].vecValues.push_back(
          ChangeKindName(static_cast<ChangeKind>(k)));
  WriteFilters("changes", vecFilters, out);
  out << "<table id=\"changes\"><thead><tr><th>list</th><th>change</th>"
         "<th>key</th><th>occurrence</th><th>field</th><th>before</th>"
         "<th>after</th></tr></thead><tbody>\n";
  // By list, then kind, with the line of the ones not listed after each.
  for (int i = 0; i < kListCount; ++i) {
    for (int k = 0; k < kChangeKindCount; ++k) {
      const KindTally& group = report.stChanges.Of(static_cast<ChangeKind>(k),
                                                   static_cast<ListKind>(i));
      size_t nListed = 0;
      for (const Change& change : group.vecKept) {
        if (nRows != 0 && nListed >= nRows) break;
        ++nListed;
        WriteChange(change, out);
      }
      // Counts both the changes cut off by nRows and those never kept. With 12 changes, 10 kept
      // and nRows 4, four rows are followed by "8 more"; with nRows 0, ten rows by "2 more". The 7
      // must match the number of header columns.
      if (nListed < group.nChanges)
        WriteMoreRow(ListFactOf(static_cast<ListKind>(i)).pName, "kind",
                     ChangeKindName(static_cast<ChangeKind>(k)), 7,
                     group.nChanges - nListed, out);
    }
  }
  out << "</tbody></table>\n";
}

std::string ShareText(const ListDiff& diff) {
  double dPercent = 0;
  // When ChangePercent returns false there is no percentage to show, and dPercent is not used.
  if (!ChangePercent(diff, &dPercent)) return "all new";
  return PercentText(dPercent) + " changed";
}

}  // namespace

void WriteDiffHtml(const DiffReport& report, size_t nRows, std::ostream& out) {
  std::string strVerdict = report.bAccepted ? "pass" : "FAIL";
  // The verdict names the limits it was judged by, or says that none were given.
  if (report.stLimits.Any())
    strVerdict += " (--max-change " + report.stLimits.Text() + ")";
  else
    strVerdict += " (no --max-change given)";
  WritePageStart("tavrink-host diff " + report.stBefore.strDate + " → " +
                     report.stAfter.strDate,
                 report.bAccepted, strVerdict, out);
  WriteDays(report, out);
  WriteKinds(report, out);
  WriteFiles(report, out);

  WriteListCharts(
      [&](ListKind eList, std::string* pTitle, std::vector<ChartBar>* pBars) {
        // The five bars share one scale, set by the largest of them, so additions and removals can
        // be read against the size of the list. The last string of each bar is its class in the
        // style sheet.
        const ListDiff& diff = report.lists[eList];
        *pTitle =
            std::string(ListFactOf(eList).pName) + " (" + ShareText(diff) + ")";
        *pBars = {{"yesterday", diff.nBefore, "count"},
                  {"today", diff.nAfter, "sent"},
                  {"added", diff.nAdded, "added"},
                  {"removed", diff.nRemoved, "removed"},
                  {"changed", diff.nChanged, "changed"}};
      },
      out);

  WriteChanges(report, nRows, out);
  WriteNotes(report.vecNotes, out);
  WritePageEnd(out);
}
