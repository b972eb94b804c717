/*
 * Turns check's parsed options into settings, judges the day by them and writes the report.
 * CheckCommand does this in two steps, ReadCheckSettings and CheckAndReport; the second can also
 * be called with settings made elsewhere and a part to print first. While CheckDay works,
 * CCheckOutput passes findings on to the open report, and CheckAndReport completes it afterwards.
 * Bad settings end with EXIT_USAGE before an output file is opened.
 */
#include "host/commands/check_command.h"

#include "host/check/day_check.h"
#include "host/check/gate_policy.h"
#include "host/commands/command_fail.h"
#include "host/commands/option_values.h"
#include "host/output/check_report.h"
#include "host/output/report_file.h"
#include "host/pages/check_page.h"
#include "host/pass/exit_codes.h"

namespace {

// Goes by whether the option was given, not by its value: --wait 300 counts as the command line's
// although 300 is the default. FinishCheckOptions must have filled setGiven first.
SettingFrom FromOf(const CheckOptions& options, const char* pOption) {
  return options.setGiven.count(pOption) > 0 ? FROM_COMMAND_LINE : FROM_DEFAULT;
}

}  // namespace

// The settings check judges by: the defaults, the policy file's over them,
// the command line's over both, each value checked.
bool ReadCheckSettings(const CheckOptions& options, CheckSettings* pSettings,
                       std::string* pError) {
  CheckSettings& settings = *pSettings;
  auto from = [&options](const char* pOption) {
    return FromOf(options, pOption);
  };
  // A value of the command line, unless it is only its default and the
  // policy file gave one.
  auto put = [&](auto* pSetting, auto value, const char* pOption) {
    // If the policy set wait to 60 and --wait was not given, the option's 300 is not written over
    // it; if neither set it, 300 goes in, marked as a default.
    if (from(pOption) == FROM_COMMAND_LINE || pSetting->eFrom == FROM_DEFAULT)
      pSetting->Set(value, from(pOption));
  };
  settings.strModule.Set(options.strModule, from("--module"));
  settings.strConfig.Set(options.strConfig, from("--config"));
  Day day = Today();
  if (!ParseDayOption("--date", options.strDate, &day, pError)) return false;
  settings.day.Set(day, from("--date"));
  DayBeforePolicy dayBefore;
  // Read before the command line's values below, so that they land on top. The policy's day before
  // is held aside in dayBefore until --against and --against-date are in place.
  if (!options.strPolicy.empty() &&
      !ReadGatePolicy(options.strPolicy, &settings, &dayBefore, pError))
    return false;
  put(&settings.strFailOn, options.strFailOn, "--fail-on");
  for (const std::string& strItem : options.vecMin) {
    ListKind eList = LIST_MEMBER;
    long long nMin = 0;
    if (!ParseListCount("--min", strItem, &eList, &nMin, pError)) return false;
    // Needs no put: an item exists only if --min was given. For a list named twice the later
    // number stands.
    settings.nMin[eList].Set(nMin, FROM_COMMAND_LINE);
  }
  for (const std::string& strItem : options.vecSeverity)
    if (!settings.stPolicy.value.Set(strItem, pError)) return false;
  // The items above already went into the policy's value; putting the same value back only updates
  // where it came from.
  put(&settings.stPolicy, settings.stPolicy.value, "--severity");
  for (const std::string& strItem : options.vecMaxChange)
    if (!settings.stMaxChange.Set(strItem, FROM_COMMAND_LINE, "--max-change",
                                  pError))
      return false;
  // Parsed only to reject a malformed date; the setting keeps the text, which may be empty.
  Day trading;
  if (!ParseDayOption("--trading-date", options.strTradingDate, &trading,
                      pError))
    return false;
  settings.strTradingDate.Set(options.strTradingDate, from("--trading-date"));
  settings.strAgainst.Set(options.strAgainst, from("--against"));
  // day still holds the day being checked, so an empty --against-date falls back to that.
  if (!ParseDayOption("--against-date", options.strAgainstDate, &day, pError))
    return false;
  settings.dayAgainst.Set(day, from("--against-date"));
  SetDayBefore(dayBefore, &settings);
  put(&settings.dSettle, options.dSettle, "--settle");
  put(&settings.dWait, options.dWait, "--wait");
  put(&settings.dMaxAge, options.dMaxAge, "--max-age");
  // Checked last because both the limits and the day before may come from either the policy or the
  // command line.
  if (settings.stMaxChange.Any() && settings.strAgainst.value.empty()) {
    *pError =
        "the change limits (--max-change, a policy's [max_change]) need the "
        "day before: --against FILE, or [day_before] config in the policy";
    return false;
  }
  return true;
}

namespace {

// Where the judged day's findings go: the JSON report takes every one as
// it comes; the text report and the page only the first of each cause,
// which the report's tally keeps.
class CCheckOutput : public CheckSink {
 public:
  // Keeps references to the options and to first, and a pointer to the file, so all three must
  // outlive the sink.
  CCheckOutput(const ReportOptions& options, const ReportFirst& first,
               CReportFile* pFile)
      : m_options(options), m_first(first), m_pFile(pFile) {}

  // Has to come before any Add, which writes to the stream opened here.
  int Begin(const CheckReport& report, std::string* pError) override {
    if (!m_pFile->Open(m_options.strOutput, pError)) return EXIT_IO;
    const auto& fnFirst = m_options.Json() ? m_first.fnJson : m_first.fnText;
    // Calling an empty std::function would throw, and a plain check passes none.
    if (fnFirst) fnFirst(m_pFile->Stream());
    if (m_options.Json()) WriteCheckJsonFiles(report, m_pFile->Stream());
    return EXIT_DONE;
  }
  void Add(const Finding& finding) override {
    if (m_options.Json()) WriteFindingJson(finding, m_pFile->Stream());
  }
  void AddFolded(const Finding& finding, const Finding& head) override {
    if (m_options.Json())
      WriteFoldedFindingJson(finding, head, m_pFile->Stream());
  }

 private:
  const ReportOptions& m_options;
  const ReportFirst& m_first;
  CReportFile* m_pFile;
};

}  // namespace

int CheckCommand(const CheckOptions& options) {
  CheckSettings settings;
  std::string strError;
  if (!ReadCheckSettings(options, &settings, &strError))
    return Fail(EXIT_USAGE, strError);
  return CheckAndReport(settings, options.stReport, ReportFirst());
}

int CheckAndReport(const CheckSettings& settings, const ReportOptions& output,
                   const ReportFirst& first) {
  std::string strError;
  CheckReport report;
  report.stFindings = CFindingTally(output.RowsKept(CFindingTally::kKeepAll));
  CReportFile file;
  CCheckOutput sink(output, first, &file);
  const int iCode = CheckDay(settings, &sink, &report, &strError);
  // EXIT_DONE here means that the check was made, not that the day passed; that is
  // report.bAccepted, handed to FinishReport with EXIT_CHECK_FAILED.
  if (iCode != EXIT_DONE) return Fail(iCode, strError);
  return FinishReport(
      output, &file,
      [&](std::ostream& out) {
        WriteCheckHtml(report, output.nHtmlRows, out, first.fnPage);
      },
      [&](std::ostream& out) {
        // The JSON findings are already in the stream by way of the sink, so only the summary is
        // left; the text report is written whole from the tally.
        if (output.Json())
          WriteCheckJsonSummary(report, out);
        else
          WriteCheckText(report, output.TextShown(), out);
      },
      [&](std::ostream& out) { WriteCheckVerdict(report, out); },
      report.bAccepted, EXIT_CHECK_FAILED);
}
