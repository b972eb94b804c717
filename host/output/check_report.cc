/*
 * Renders a finished CheckReport in two forms: JSON objects, one to a line, and a text report made
 * of tables. The file, finding and summary objects each carry a "type", by which a reader of the
 * lines tells them apart. Findings and files can be written one call at a time, while the summary
 * gathers the counts, settings and verdict into a single object. The text report ends with the
 * verdict line that WriteCheckVerdict can also write alone. The report is read and never altered
 * here, so verdict and counts must be settled before the summary or the text is written.
 */
#include "host/output/check_report.h"

#include <algorithm>
#include <cstdio>

#include "host/output/report_table.h"
#include "host/output/report_values.h"
#include "host/output/text_table.h"
#include "host/records/shown_text.h"

namespace {

// Every key is set for every list, configured or not; a value that does not apply goes out as null
// instead of dropping its key, so readers can rely on one shape.
Json FileJson(ListKind eList, const ListReport& list) {
  const FileFacts& file = list.stFile;
  Json line;
  line["type"] = "file";
  line["list"] = ListFactOf(eList).pName;
  line["configured"] =
      TextOrNull(list.bConfigured, ShowSystemText(list.strConfigured));
  line["resolved"] =
      TextOrNull(list.bConfigured, ShowSystemText(list.strResolved));
  line["exists"] = file.bExists;
  // A folder at the path exists but has no file size, so "exists" can be true beside a null
  // "size".
  line["size"] = NumberOrNull(file.bExists && !file.bFolder, file.nSize);
  line["modified"] = TextOrNull(!file.strModified.empty(), file.strModified);
  line["encoding"] = TextOrNull(file.bRead, list.strEncoding);
  line["loaded"] = list.bLoaded;
  // bCounted tells a file counted as holding 0 records from one that was not counted; the number
  // alone could not.
  line["records_in_file"] = NumberOrNull(list.bCounted, list.nInFile);
  line["records_sent"] = list.nSent;
  line["error"] = TextOrNull(!list.strError.empty(), list.strError);
  // A line or column of 0 stands for "not given", so only values above 0 are written as numbers.
  line["error_line"] = NumberOrNull(list.iErrorLine > 0, list.iErrorLine);
  line["error_column"] = NumberOrNull(list.iErrorColumn > 0, list.iErrorColumn);
  return line;
}

// A finding's object; pHead is the finding it is folded under, or null.
Json FindingJsonUnder(const Finding& finding, const Finding* pHead) {
  Json line;
  line["type"] = "finding";
  line["list"] = ListFactOf(finding.eList).pName;
  line["severity"] = SeverityName(finding.eSeverity);
  line["cause"] = CauseName(finding.eCause);
  line["line"] = NumberOrNull(finding.iLine > 0, finding.iLine);
  // A flag decides here, not emptiness, so a key that is present but empty is still given as a
  // key. The field is a name, for which empty means none.
  line["key"] = TextOrNull(finding.bHasKey, finding.strKey);
  line["field"] = TextOrNull(!finding.strField.empty(), finding.strField);
  // Both values hang on the one flag: a finding gives the pair or neither.
  line["file_value"] = TextOrNull(finding.bHasValues, finding.strFileValue);
  line["sent_value"] = TextOrNull(finding.bHasValues, finding.strSentValue);
  line["detail"] = TextOrNull(!finding.strDetail.empty(), finding.strDetail);
  // The key is present for unfolded findings too, as null. Both branches are spelled as Json
  // because a conditional expression needs one common type.
  line["folded_under"] =
      pHead == nullptr
          ? Json(nullptr)
          : Json({{"cause", CauseName(pHead->eCause)},
                  {"line", NumberOrNull(pHead->iLine > 0, pHead->iLine)}});
  return line;
}

// ---- Text ------------------------------------------------------------------

std::string SeverityCounts(const CheckReport& report) {
  // Used for the findings heading and for the verdict line, so the two give the same counts in the
  // same wording.
  return Plural(report.Count(SEVERITY_ERROR), "error") + ", " +
         Plural(report.Count(SEVERITY_WARNING), "warning") + ", " +
         Plural(report.Count(SEVERITY_NOTE), "note");
}

// A group's severities: "warning, 2" when its findings share one, else
// each with its count, "3: 1 error, 2 warnings", so that an error among
// warnings shows in the heading.
std::string GroupSeverities(const uint64_t nBySeverity[SEVERITY_ERROR + 1]) {
  std::string strEach;
  int nSeverities = 0;
  uint64_t nAll = 0;
  Severity eOnly = SEVERITY_NOTE;
  for (Severity e : {SEVERITY_ERROR, SEVERITY_WARNING, SEVERITY_NOTE}) {
    // Severities without findings are left out, both from the text and from nSeverities, which
    // decides between the two forms below.
    if (nBySeverity[e] == 0) continue;
    strEach +=
        (strEach.empty() ? "" : ", ") + Plural(nBySeverity[e], SeverityName(e));
    nAll += nBySeverity[e];
    eOnly = e;
    ++nSeverities;
  }
  // eOnly holds the last severity met, which is the group's only one exactly when nSeverities is
  // 1. Counts of 0, 2 and 0 thus take this form, while 1, 2 and 0 take the one below.
  if (nSeverities == 1)
    return std::string(SeverityName(eOnly)) + ", " + std::to_string(nAll);
  return std::to_string(nAll) + ": " + strEach;
}

}  // namespace

Json FindingJson(const Finding& finding) {
  return FindingJsonUnder(finding, nullptr);
}

std::string WatchText(const CheckReport& report) {
  // With no settling time there was no wait to describe, so the figures below are left out.
  if (report.dSettle <= 0)
    return "no (--settle 0): a file still being written may be judged";
  char szText[240];
  // %g drops trailing zeros, so 2 seconds reads "2" and half a second "0.5"; the wait is kept in
  // milliseconds, so 1500 reads "1.5".
  snprintf(szText, sizeof(szText),
           "until still for %g s, from before they were read; %.1f s of "
           "waiting beyond the work",
           report.dSettle,
           static_cast<double>(report.nSettleWaitMillis) / 1000.0);
  std::string strText = szText;
  // One reading is the ordinary case and goes unmentioned; a count above 1 means the files were
  // read again.
  if (report.nReadings > 1)
    strText += "; read " + std::to_string(report.nReadings) +
               " times: a file changed, and was judged once it stayed still";
  return strText;
}

void WriteCheckJsonFiles(const CheckReport& report, std::ostream& out) {
  // Writes one line for each ListKind in the enum's order, even for a list that is not configured.
  for (int i = 0; i < kListCount; ++i)
    out << JsonLine(FileJson(static_cast<ListKind>(i), report.lists[i]))
        << '\n';
}

void WriteFindingJson(const Finding& finding, std::ostream& out) {
  out << JsonLine(FindingJson(finding)) << '\n';
}

void WriteFoldedFindingJson(const Finding& finding, const Finding& head,
                            std::ostream& out) {
  out << JsonLine(FindingJsonUnder(finding, &head)) << '\n';
}

void WriteCheckJsonSummary(const CheckReport& report, std::ostream& out) {
  Json summary;
  summary["type"] = "summary";
  summary["config"] = ShowSystemText(report.strConfig);
  summary["date"] = report.strDate;
  summary["verdict"] = report.bAccepted ? "pass" : "fail";
  summary["fail_on"] = report.strFailOn;
  // Started as an object because a default Json is null: with no policy items the summary then
  // holds {} and not null. The other maps and arrays below are started the same way for the same
  // reason.
  Json policy = Json::object();
  for (const SeverityPolicy::Item& item : report.stPolicy.Items())
    policy[item.strName] = SeverityName(item.eSeverity);
  summary["severity_policy"] = policy;
  Json settings = Json::array();
  for (const ShownSetting& setting : report.vecSettings)
    settings.push_back({{"name", setting.strName},
                        {"value", ShowSystemText(setting.strValue)},
                        {"from", SettingFromName(setting.eFrom)}});
  summary["settings"] = settings;
  Json ignored = Json::object();
  // The map is keyed by the cause's number, so it is cast back to Cause to be written by name.
  for (const auto& stIgnored : report.mapIgnored)
    ignored[CauseName(static_cast<Cause>(stIgnored.first))] = stIgnored.second;
  summary["ignored"] = ignored;
  summary["trading_date"] = report.strTradingDate;
  summary["trading_date_from"] = report.strTradingDateFrom;
  summary["date_check"] = report.bDateCheck;
  Json lists = Json::object();
  for (int i = 0; i < kListCount; ++i) {
    const ListReport& list = report.lists[i];
    Json item;
    item["in_file"] = NumberOrNull(list.bCounted, list.nInFile);
    item["sent"] = list.nSent;
    lists[ListFactOf(static_cast<ListKind>(i)).pName] = item;
  }
  summary["lists"] = lists;
  const AgainstReport& against = report.stAgainst;
  // Without a day to compare with, the "against" key is absent altogether, unlike
  // "module_wait_ms", which is null when it does not apply.
  if (against.bGiven) {
    Json item;
    item["config"] = ShowSystemText(against.strConfig);
    item["date"] = against.strDate;
    item["templated"] = against.bTemplated;
    item["max_change"] = MaxChangeJson(against.stMaxChange);
    item["change_limits"] = ChangeLimitsJson(against.stMaxChange);
    Json changes = Json::object();
    for (int i = 0; i < kListCount; ++i) {
      const ListDiff& diff = against.lists[i];
      // The braces become a JSON object, not an array, because each inner pair begins with a
      // string.
      changes[ListFactOf(static_cast<ListKind>(i)).pName] = {
          {"before", diff.nBefore},
          {"after", diff.nAfter},
          {"added", diff.nAdded},
          {"removed", diff.nRemoved},
          {"changed", diff.nChanged}};
    }
    item["lists"] = changes;
    summary["against"] = item;
  }
  Json findings = Json::object();
  // Groups are split by cause and list, so a cause found in two lists comes up twice here. Both
  // times the same CountOf value is assigned under the same name, so the repeat changes nothing.
  for (const CauseTally* pGroup : report.stFindings.Groups())
    findings[CauseName(pGroup->eCause)] =
        report.stFindings.CountOf(pGroup->eCause);
  summary["findings"] = findings;
  Json severities = Json::object();
  // All three severities are written, zero counts included, so a reader need not test for a
  // missing key.
  for (Severity e : {SEVERITY_ERROR, SEVERITY_WARNING, SEVERITY_NOTE})
    severities[SeverityName(e)] = report.Count(e);
  summary["severities"] = severities;
  Json minimums = Json::array();
  for (const MinimumMissed& missed : report.vecMinimumsMissed)
    minimums.push_back({{"list", ListFactOf(missed.eList).pName},
                        {"min", missed.nMin},
                        {"sent", missed.nSent}});
  summary["minimums_missed"] = minimums;
  summary["notes"] = report.vecNotes;
  Json logLines = Json::object();
  // JSON object keys must be strings, hence the number is turned into text.
  for (const auto& stItem : report.mapLogLines)
    logLines[std::to_string(stItem.first)] = stItem.second;
  summary["log_lines"] = logLines;
  summary["timer_calls"] = report.nTimerCalls;
  summary["settle"] = {{"seconds", report.dSettle},
                       {"waited_ms", report.nSettleWaitMillis},
                       {"readings", report.nReadings}};
  // A wait that took 0 ms is written as 0; null is kept for a run where bQuietWait is not set.
  summary["module_wait_ms"] =
      report.bQuietWait ? Json(report.nQuietWaitMillis) : Json(nullptr);
  out << JsonLine(summary) << '\n';
}

void WriteCheckText(const CheckReport& report, size_t nShown,
                    std::ostream& out) {
  out << "tavrink-host check\n";
  PrintReportTable(
      {{"configuration", ShowSystemText(report.strConfig)},
       {"date", report.strDate},
       {"trading date",
        (report.strTradingDate.empty() ? std::string("none")
                                       : report.strTradingDate) +
            " (from " + report.strTradingDateFrom + ")"},
       {"date check", report.bDateCheck
                          ? "on: the member file's date must be the "
                            "trading date"
                          : "off"},
       {"severities", report.PolicyText()},
       {"files watched", WatchText(report)}},
      "  ", out);

  out << "\nsettings\n";
  // The first row holds the column titles; the rows added after it must have the same number of
  // cells in the same order.
  std::vector<ReportRow> vecSettings = {{"setting", "value", "from"}};
  for (const ShownSetting& setting : report.vecSettings)
    vecSettings.push_back({setting.strName,
                           EscapeControls(ShowSystemText(setting.strValue)),
                           SettingFromName(setting.eFrom)});
  PrintReportTable(vecSettings, "  ", out);

  out << "\nfiles\n";
  std::vector<ReportRow> vecFiles = {{"list", "loaded", "in file", "sent",
                                      "encoding", "size", "modified", "path"}};
  for (int i = 0; i < kListCount; ++i) {
    const ListReport& list = report.lists[i];
    const FileFacts& file = list.stFile;
    // The folder test comes before the existence test, since a folder exists too and would
    // otherwise show a size. A list that was not counted shows "-", so "0" means a file counted as
    // empty of records.
    vecFiles.push_back(
        {ListFactOf(static_cast<ListKind>(i)).pName,
         list.bLoaded ? "yes" : "no",
         list.bCounted ? std::to_string(list.nInFile) : "-",
         std::to_string(list.nSent), ReportCell(file.bRead, list.strEncoding),
         file.bFolder   ? "(folder)"
         : file.bExists ? std::to_string(file.nSize)
                        : "-",
         ReportCell(!file.strModified.empty(), file.strModified),
         list.bConfigured ? ReportCell(true, ShowSystemText(list.strResolved))
                          : "(not configured)"});
  }
  PrintReportTable(vecFiles, "  ", out);
  bool bRemarked = false;
  for (int i = 0; i < kListCount; ++i) {
    const ListReport& list = report.lists[i];
    const char* pName = ListFactOf(static_cast<ListKind>(i)).pName;
    const bool bRemark = list.bConfigured && (list.bTemplated || !list.bLoaded);
    // The blank line is written once, before the first list with a remark; bRemarked remembers it
    // for the lists that follow.
    if (bRemark && !bRemarked) out << '\n';
    bRemarked = bRemarked || bRemark;
    // The table shows the resolved path, so the text as configured is added here for a templated
    // list.
    if (list.bConfigured && list.bTemplated)
      out << "  " << pName << ": configured as "
          << EscapeControls(ShowSystemText(list.strConfigured)) << '\n';
    if (list.bConfigured && !list.strError.empty()) {
      out << "  " << pName
          << ": not loaded: " << EscapeControls(list.ErrorText()) << '\n';
    }
  }

  out << "\nfindings: " << SeverityCounts(report) << '\n';
  const std::vector<const CauseTally*> vecGroups = report.stFindings.Groups();
  // Groups run by cause, then list: one table a cause, its lists in order.
  for (size_t g = 0; g < vecGroups.size();) {
    const Cause eCause = vecGroups[g]->eCause;
    // gEnd runs from the first tally of a cause to one past its last, summing as it goes; the loop
    // that prints then moves g up to gEnd. With tallies of causes A, A, B the first pass covers 0
    // and 1, the second 2. gEnd moves at least one step, as the tally at g matches its own cause,
    // so the outer loop ends without a step of its own.
    size_t gEnd = g;
    uint64_t nOfCause = 0;
    // Indexed by Severity itself, so it needs SEVERITY_ERROR + 1 places, and the loop that fills
    // it counts from SEVERITY_NOTE up.
    uint64_t nBySeverity[SEVERITY_ERROR + 1] = {0, 0, 0};
    for (; gEnd < vecGroups.size() && vecGroups[gEnd]->eCause == eCause;
         ++gEnd) {
      nOfCause += vecGroups[gEnd]->nFindings;
      for (int e = SEVERITY_NOTE; e <= SEVERITY_ERROR; ++e)
        nBySeverity[e] += vecGroups[gEnd]->nBySeverity[e];
    }
    out << "\n  " << CauseName(eCause) << " (" << GroupSeverities(nBySeverity)
        << ")\n";
    std::vector<ReportRow> vecRows = {
        {"list", "line", "key", "field", "in the file", "sent", "detail"}};
    uint64_t nRows = 0;
    for (; g < gEnd; ++g) {
      for (const Finding& finding : vecGroups[g]->vecKept) {
        // nShown caps the rows of a whole cause, not of each list, and 0 means no cap. With nShown
        // 3 and lists keeping 2 and 4 findings, 2 rows and then 1 are shown. The break leaves only
        // the inner loop; g must still reach gEnd for the next cause to start in the right place.
        if (nShown != 0 && nRows >= nShown) break;
        ++nRows;
        std::string strFileCell =
            ReportValueCell(finding.bHasValues, finding.strFileValue);
        std::string strSentCell =
            ReportValueCell(finding.bHasValues, finding.strSentValue);
        // For a cut value the two cells already filled are replaced, and ReportCutCells is given
        // the full values, not the cells made from them.
        if (finding.bHasValues && finding.eCause == CAUSE_CUT)
          ReportCutCells(finding.strFileValue, finding.strSentValue,
                         &strFileCell, &strSentCell);
        vecRows.push_back(
            {ListFactOf(finding.eList).pName,
             finding.iLine > 0 ? std::to_string(finding.iLine) : "-",
             ReportValueCell(finding.bHasKey, finding.strKey),
             ReportCell(!finding.strField.empty(), finding.strField),
             strFileCell, strSentCell,
             ReportCell(!finding.strDetail.empty(), finding.strDetail)});
      }
    }
    PrintReportTable(vecRows, "    ", out);
    // Measured against nOfCause, the tallies' full count, and not against the findings kept, so
    // the remainder also takes in findings counted but not in vecKept. With 6 counted and 3 shown
    // it says 3 more.
    if (nRows < nOfCause)
      out << "    ... and " << nOfCause - nRows
          << " more (--all shows every one)\n";
  }

  const AgainstReport& against = report.stAgainst;
  // Shown only when a day before was given; otherwise zeros in this table would look like a
  // comparison that found no change.
  if (against.bGiven) {
    out << "\nchange from the day before ("
        << EscapeControls(ShowSystemText(against.strConfig)) << ", "
        << PathsDateLabel(against.strDate, against.bTemplated) << ")\n";
    std::vector<ReportRow> vecRows = {
        {"list", "before", "today", "added", "removed", "changed"}};
    for (int i = 0; i < kListCount; ++i) {
      const ListDiff& diff = against.lists[i];
      vecRows.push_back(
          {ListFactOf(static_cast<ListKind>(i)).pName,
           std::to_string(diff.nBefore), std::to_string(diff.nAfter),
           std::to_string(diff.nAdded), std::to_string(diff.nRemoved),
           std::to_string(diff.nChanged)});
    }
    PrintReportTable(vecRows, "  ", out);
  }

  // The heading is written only when there are notes, so no empty section appears.
  if (!report.vecNotes.empty()) {
    out << "\nnotes\n";
    for (const std::string& strNote : report.vecNotes)
      out << "  " << EscapeControls(strNote) << '\n';
  }
  // The blank line belongs to the full report and is written here, not in WriteCheckVerdict, which
  // thus gives a single line when called alone.
  out << '\n';
  WriteCheckVerdict(report, out);
}

void WriteCheckVerdict(const CheckReport& report, std::ostream& out) {
  // A failure is in capitals here but "fail" in the JSON summary, so a script matching one form
  // will miss the other.
  out << "verdict: " << (report.bAccepted ? "pass" : "FAIL") << " ("
      << SeverityCounts(report) << "; fails on " << report.strFailOn
      << "; severities: " << report.PolicyText();
  // Ignored findings are named with their counts, so that a pass reached by ignoring some shows as
  // such on the verdict line itself.
  for (const auto& stIgnored : report.mapIgnored)
    out << "; " << Plural(stIgnored.second, "finding") << " of "
        << CauseName(static_cast<Cause>(stIgnored.first)) << " ignored";
  // Each list short of its minimum is named here, since the severity counts alone would not show
  // it.
  for (const MinimumMissed& missed : report.vecMinimumsMissed)
    out << "; " << ListFactOf(missed.eList).pName << ": " << missed.nSent
        << " sent, fewer than --min " << missed.nMin;
  out << ")\n";
}
