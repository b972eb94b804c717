/*
 * Turns the outcome of a diff into JSON lines or a text report. The JSON side takes one change at
 * a time as it is handed over, and its summary carries only counts and the outcome. The text side
 * instead reads the changes kept in report.stChanges, so it can show no more rows than were kept
 * there. Both take list and field names from ListFactOf and the percentage from ChangePercent, so
 * the two forms agree on them.
 */
#include "host/output/diff_report.h"

#include <algorithm>

#include "host/diff/change_limits.h"
#include "host/output/report_table.h"
#include "host/output/report_values.h"
#include "host/records/shown_text.h"

namespace {

// Pairs values with field names by position. The loop stops at the shorter of the two: a record
// with fewer values than the list has fields gives fewer keys, and values past the last field are
// dropped.
Json RecordJson(ListKind eList, const std::vector<std::string>& vecRecord) {
  const ListFact& fact = ListFactOf(eList);
  Json record = Json::object();
  for (int i = 0; i < fact.nFields && i < static_cast<int>(vecRecord.size());
       ++i)
    record[fact.pFields[i].pName] = vecRecord[i];
  return record;
}

Json ChangeJson(const Change& change) {
  Json line;
  const ListFact& fact = ListFactOf(change.eList);
  line["type"] = change.eKind == CHANGE_DUPLICATE ? "duplicate" : "change";
  line["list"] = fact.pName;
  line["key"] = change.strKey;
  switch (change.eKind) {
    // Returns instead of breaking: here "before" and "after" are counts, where a changed field has
    // texts under the same keys, and a duplicate object gets neither "change" nor "occurrence".
    case CHANGE_DUPLICATE:
      line["before"] = change.nBeforeCount;
      line["after"] = change.nAfterCount;
      return line;
    case CHANGE_CHANGED:
      line["change"] = "changed";
      line["field"] = fact.pFields[change.iField].pName;
      line["before"] = change.strBefore;
      line["after"] = change.strAfter;
      break;
    case CHANGE_ADDED:
    case CHANGE_REMOVED:
      line["change"] = ChangeKindName(change.eKind);
      line["record"] = RecordJson(change.eList, change.vecRecord);
      break;
  }
  // The key is left out when nOccurrence is 0; the text table shows "-" for the same case.
  if (change.nOccurrence > 0) line["occurrence"] = change.nOccurrence;
  return line;
}

// A list that is not configured has no key in "paths" at all, rather than a null, so a reader has
// to expect missing names.
Json DayJson(const DayPass& day) {
  Json item;
  item["config"] = ShowSystemText(day.strConfig);
  item["date"] = day.strDate;
  Json paths = Json::object();
  for (int i = 0; i < kListCount; ++i)
    if (day.lists[i].bConfigured)
      paths[ListFactOf(static_cast<ListKind>(i)).pName] =
          ShowSystemText(day.lists[i].strResolved);
  item["paths"] = paths;
  return item;
}

std::string Occurrence(const Change& change) {
  return change.nOccurrence > 0 ? std::to_string(change.nOccurrence) : "-";
}

// The changes of one kind and list, as a table under a heading.
void WriteGroup(const DiffReport& report, ChangeKind eKind, ListKind eList,
                size_t nShown, std::ostream& out) {
  // nChanges is the full count of the group, while vecKept holds just the changes kept for
  // showing. The two can differ, and the closing line below depends on it.
  const KindTally& group = report.stChanges.Of(eKind, eList);
  const bool bOccurrences = group.bOccurrences;
  if (group.nChanges == 0) return;
  const ListFact& fact = ListFactOf(eList);
  const ListDiff& diff = report.lists[eList];
  out << '\n';
  switch (eKind) {
    case CHANGE_ADDED:
      out << "added: " << fact.pName << " (" << diff.nAdded << ")\n";
      break;
    case CHANGE_REMOVED:
      out << "removed: " << fact.pName << " (" << diff.nRemoved << ")\n";
      break;
    case CHANGE_CHANGED:
      // Each changed field is a change of its own, so both counts are given: a record that differs
      // in three fields adds 1 to the records and 3 to the fields.
      out << "changed: " << fact.pName << " ("
          << Plural(diff.nChanged, "record") << ", "
          << Plural(group.nChanges, "field") << ")\n";
      break;
    case CHANGE_DUPLICATE:
      out << "duplicate keys: " << fact.pName << " (" << diff.nDuplicates
          << ", met in order of sending)\n";
      break;
  }
  std::vector<ReportRow> vecRows(1);
  // This reference is good only until the first push_back below, which may move the rows, so the
  // header has to be complete before any row is added.
  ReportRow& header = vecRows[0];
  if (eKind == CHANGE_DUPLICATE) {
    header = {"key", "sent before", "sent after"};
  } else if (eKind == CHANGE_CHANGED) {
    header = {"key", "field", "before", "after"};
  } else {
    for (int i = 0; i < fact.nFields; ++i)
      header.push_back(fact.pFields[i].pName);
  }
  // Header and rows test the same flag, which keeps the number of cells equal in every line of the
  // table.
  if (bOccurrences) header.push_back("occurrence");
  const size_t nKept = group.vecKept.size();
  // With 50 changes, 20 of them kept and nShown 10, this gives 10 rows and the closing line
  // reports 40 more. With nShown 0 it gives all 20 kept rows, and the line reports 30.
  const size_t nRows = nShown == 0 ? nKept : std::min(nShown, nKept);
  for (size_t k = 0; k < nRows; ++k) {
    const Change& change = group.vecKept[k];
    ReportRow row;
    if (eKind == CHANGE_DUPLICATE) {
      row = {ReportValueCell(true, change.strKey),
             std::to_string(change.nBeforeCount),
             std::to_string(change.nAfterCount)};
    } else if (eKind == CHANGE_CHANGED) {
      row = {ReportValueCell(true, change.strKey),
             fact.pFields[change.iField].pName,
             ReportValueCell(true, change.strBefore),
             ReportValueCell(true, change.strAfter)};
    } else {
      for (const std::string& strValue : change.vecRecord)
        row.push_back(ReportValueCell(true, strValue));
    }
    if (bOccurrences) row.push_back(Occurrence(change));
    vecRows.push_back(std::move(row));
  }
  PrintReportTable(vecRows, "  ", out);
  if (nRows < group.nChanges)
    out << "  ... and " << group.nChanges - nRows
        << " more (--all shows every one)\n";
}

}  // namespace

void WriteChangeJson(const Change& change, std::ostream& out) {
  out << JsonLine(ChangeJson(change)) << '\n';
}

void WriteDiffJsonSummary(const DiffReport& report, std::ostream& out) {
  Json summary;
  summary["type"] = "summary";
  summary["before"] = DayJson(report.stBefore);
  summary["after"] = DayJson(report.stAfter);
  summary["verdict"] = report.bAccepted ? "pass" : "fail";
  summary["max_change"] = MaxChangeJson(report.stLimits);
  Json lists = Json::object();
  for (int i = 0; i < kListCount; ++i) {
    const ListDiff& diff = report.lists[i];
    Json item;
    item["before"] = diff.nBefore;
    item["after"] = diff.nAfter;
    item["added"] = diff.nAdded;
    item["removed"] = diff.nRemoved;
    item["changed"] = diff.nChanged;
    // The value is written as null when ChangePercent returns false, so that "no percentage"
    // cannot be mistaken for a change of 0.
    double dPercent = 0;
    item["change_pct"] =
        ChangePercent(diff, &dPercent) ? Json(dPercent) : Json(nullptr);
    item["duplicates"] = diff.nDuplicates;
    lists[ListFactOf(static_cast<ListKind>(i)).pName] = item;
  }
  summary["lists"] = lists;
  summary["failures"] = report.vecFailures;
  summary["change_limits"] = ChangeLimitsJson(report.stLimits);
  summary["notes"] = report.vecNotes;
  // The waits for the module's quiet time, which are not its work.
  Json waits = Json::object();
  // The key is chosen by comparing addresses, so the loop must run over pointers to the report's
  // own two days; copies would both come out as "after". A day without a quiet wait gives null,
  // which is distinct from a wait of 0 ms.
  for (const DayPass* pDay : {&report.stBefore, &report.stAfter})
    waits[pDay == &report.stBefore ? "before" : "after"] =
        pDay->stPass.bQuietWait ? Json(pDay->stPass.nQuietWaitMillis)
                                : Json(nullptr);
  summary["module_wait_ms"] = waits;
  out << JsonLine(summary) << '\n';
}

void WriteDiffText(const DiffReport& report, size_t nShown, std::ostream& out) {
  out << "tavrink-host diff\n";
  PrintReportTable({{"before", ShowSystemText(report.stBefore.strConfig),
                     report.stBefore.strDate},
                    {"after", ShowSystemText(report.stAfter.strConfig),
                     report.stAfter.strDate}},
                   "  ", out);

  out << "\nlists\n";
  std::vector<ReportRow> vecLists = {{"list", "before", "after", "added",
                                      "removed", "changed", "change",
                                      "duplicates"}};
  for (int i = 0; i < kListCount; ++i) {
    const ListDiff& diff = report.lists[i];
    double dPercent = 0;
    vecLists.push_back(
        {ListFactOf(static_cast<ListKind>(i)).pName,
         std::to_string(diff.nBefore), std::to_string(diff.nAfter),
         std::to_string(diff.nAdded), std::to_string(diff.nRemoved),
         std::to_string(diff.nChanged),
         ChangePercent(diff, &dPercent) ? PercentText(dPercent) : "-",
         std::to_string(diff.nDuplicates)});
  }
  PrintReportTable(vecLists, "  ", out);

  // Kind is the outer loop, so that all added records stand together across the lists, then the
  // next kind. WriteGroup prints nothing for an empty group, not even its heading.
  for (int k = 0; k < kChangeKindCount; ++k)
    for (int i = 0; i < kListCount; ++i)
      WriteGroup(report, static_cast<ChangeKind>(k), static_cast<ListKind>(i),
                 nShown, out);

  if (!report.vecNotes.empty()) {
    out << "\nnotes\n";
    for (const std::string& strNote : report.vecNotes)
      out << "  " << EscapeControls(strNote) << '\n';
  }
  out << "\nverdict: " << (report.bAccepted ? "pass" : "FAIL");
  // Tested before bAccepted: with no limit set there is no threshold to name, whatever the
  // outcome.
  if (!report.stLimits.Any()) {
    out << " (no --max-change given)";
  } else if (report.bAccepted) {
    out << " (no list changed by more than --max-change "
        << report.stLimits.Text() << ")";
  } else {
    std::string strReasons;
    for (const std::string& strFailure : report.vecFailures)
      strReasons +=
          (strReasons.empty() ? "" : "; ") + EscapeControls(strFailure);
    out << " (" << strReasons << ")";
  }
  out << '\n';
}
