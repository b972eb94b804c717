/*
 * Reports what a repair did to each file, as JSON lines or as text. Both forms walk vecFiles in
 * order and treat a file as refused, unchanged or repaired in steps. For a refused file only the
 * refusal is reported and its steps are not looked at; a file without steps still gets one entry,
 * so that no file of the result goes unmentioned. The text form ends by calling
 * WriteRepairVerdict, which also works alone.
 */
#include "host/output/repair_report.h"

#include <vector>

#include "host/output/check_report.h"
#include "host/output/report_table.h"
#include "host/output/report_values.h"
#include "host/records/shown_text.h"

namespace {

const char* ListName(ListKind eList) { return ListFactOf(eList).pName; }

// Each comparison adds 1 when the file's flag equals bRefused, so the same loop can count refused
// files or the others.
size_t CountOf(const RepairResult& result, bool bRefused) {
  size_t n = 0;
  for (const FileRepair& file : result.vecFiles) n += file.bRefused == bRefused;
  return n;
}

}  // namespace

void WriteRepairJson(const RepairResult& result, std::ostream& out) {
  for (const FileRepair& file : result.vecFiles) {
    if (file.bRefused) {
      // Starts from the finding's own object. Assigning to a key that is already there replaces
      // its value and keeps its place, so "type" ends as "refusal" and not as the finding's type.
      Json line = FindingJson(file.stRefusal);
      line["type"] = "refusal";
      line["file"] = ShowSystemText(file.strOriginal);
      line["instead"] = file.strInstead;
      out << JsonLine(line) << '\n';
      continue;
    }
    // A null pStep stands for a file copied unchanged and makes "done" and "lines" null. The
    // second arguments test pStep again because arguments are evaluated before the call: a plain
    // pStep->strDone would read through the null pointer.
    auto write = [&](const RepairStep* pStep) {
      Json line;
      line["type"] = "repair";
      line["list"] = ListName(file.eList);
      line["file"] = ShowSystemText(file.strOriginal);
      line["copy"] = ShowSystemText(file.strCopy);
      line["done"] =
          TextOrNull(pStep != nullptr, pStep ? pStep->strDone : std::string());
      line["lines"] = NumberOrNull(pStep != nullptr, pStep ? pStep->nLines : 0);
      out << JsonLine(line) << '\n';
    };
    if (file.vecSteps.empty()) write(nullptr);
    for (const RepairStep& step : file.vecSteps) write(&step);
  }
  Json summary;
  summary["type"] = "repair_summary";
  summary["config"] = ShowSystemText(result.strConfig);
  summary["date"] = result.strDate;
  summary["out"] = ShowSystemText(result.strOut);
  summary["copy_config"] = ShowSystemText(result.strCopyConfig);
  summary["originals"] = result.bOriginalsAccepted ? "pass" : "fail";
  summary["refused"] = CountOf(result, true);
  summary["dry_run"] = result.bDryRun;
  summary["written"] = result.bWritten;
  out << JsonLine(summary) << '\n';
}

void WriteRepairText(const RepairResult& result, std::ostream& out) {
  out << "tavrink-host repair\n";
  PrintReportTable(
      {{"configuration", ShowSystemText(result.strConfig)},
       {"date", result.strDate},
       {"originals", std::string(result.bOriginalsAccepted ? "pass" : "FAIL") +
                         " (" + Plural(result.nOriginalErrors, "error") +
                         " as check judges them)"},
       {"copy", ShowSystemText(result.strCopyConfig) +
                    (result.bWritten ? "" : " (not written)")}},
      "  ", out);
  out << "\nrepairs\n";
  std::vector<ReportRow> vecRows = {{"list", "file", "done", "lines"}};
  for (const FileRepair& file : result.vecFiles) {
    const std::string strFile = ShowSystemText(file.strCopy);
    if (file.bRefused) {
      // A line number of 0 or less means that the refusal points at no single line, and the cell
      // shows "-".
      vecRows.push_back(
          {ListName(file.eList), strFile,
           std::string("REFUSED: ") + CauseName(file.stRefusal.eCause),
           file.stRefusal.iLine > 0
               ? "line " + std::to_string(file.stRefusal.iLine)
               : "-"});
      continue;
    }
    if (file.vecSteps.empty())
      vecRows.push_back({ListName(file.eList), strFile,
                         "copied byte for byte: nothing to repair", "-"});
    for (const RepairStep& step : file.vecSteps)
      vecRows.push_back({ListName(file.eList), strFile, step.strDone,
                         std::to_string(step.nLines)});
  }
  PrintReportTable(vecRows, "  ", out);
  // A second pass, because the table must be printed whole before the longer explanations can
  // stand below it. These name the original file, where the table names the copy.
  for (const FileRepair& file : result.vecFiles) {
    if (!file.bRefused) continue;
    out << "\n"
        << ListName(file.eList) << " " << ShowSystemText(file.strOriginal)
        << " refused\n  " << EscapeControls(file.stRefusal.strDetail)
        << "\n  instead: " << file.strInstead << "\n";
  }
  out << "\n";
  WriteRepairVerdict(result, out);
}

void WriteRepairVerdict(const RepairResult& result, std::ostream& out) {
  // Refusal is tested first, so a dry run that meets a refused file reports the refusal. Only the
  // last branch ends with a blank line, which sets off the check report that comes next.
  if (result.Refused())
    out << "repair: REFUSED, nothing written (" << CountOf(result, true)
        << " of " << result.vecFiles.size()
        << " files cannot be mended without a guess)\n";
  else if (result.bDryRun)
    out << "repair: dry run, nothing written\n";
  else
    out << "repair: the copy is in " << ShowSystemText(result.strOut)
        << "; check of the copy follows\n\n";
}
