/*
 * Reads the check settings, repairs the day into strOut and reports the outcome. A written copy
 * goes on to CheckAndReport, which is handed the repair's own writers in first and gives the exit
 * code. When nothing was written, the repair report stands alone.
 */
#include "host/commands/repair_command.h"

#include "host/commands/command_fail.h"
#include "host/output/repair_report.h"
#include "host/pages/repair_page.h"
#include "host/pass/exit_codes.h"
#include "host/repair/day_repair.h"

int RepairCommand(const RepairOptions& options) {
  RepairSettings settings;
  std::string strError;
  if (!ReadCheckSettings(options.stCheck, &settings.stCheck, &strError))
    return Fail(EXIT_USAGE, strError);
  settings.strOut = options.strOut;
  settings.bDryRun = options.bDryRun;

  RepairResult result;
  const int iCode = RepairDay(settings, &result, &strError);
  if (iCode != EXIT_DONE) return Fail(iCode, strError);

  const ReportOptions& output = options.stCheck.stReport;
  ReportFirst first;
  // These lambdas hold result by reference, so they are valid only within this call.
  first.fnText = [&](std::ostream& out) { WriteRepairText(result, out); };
  first.fnJson = [&](std::ostream& out) { WriteRepairJson(result, out); };
  first.fnPage = [&](std::ostream& out) { WriteRepairSection(result, out); };
  if (result.bWritten)
    return CheckAndReport(CopySettings(settings, result), output, first);

  // A refusal comes this way too, after EXIT_DONE from RepairDay: Refused() is what turns it into
  // EXIT_REPAIR_REFUSED.
  CReportFile file;
  if (!file.Open(output.strOutput, &strError)) return Fail(EXIT_IO, strError);
  return FinishReport(
      output, &file, [&](std::ostream& out) { WriteRepairHtml(result, out); },
      output.Json() ? first.fnJson : first.fnText,
      [&](std::ostream& out) { WriteRepairVerdict(result, out); },
      !result.Refused(), EXIT_REPAIR_REFUSED);
}
