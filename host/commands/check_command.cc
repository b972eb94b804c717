#include "host/commands/check_command.h"

#include <algorithm>
#include <iostream>

#include "host/check/day_check.h"
#include "host/day_files/day_paths.h"
#include "host/output/check_report.h"
#include "host/output/report_file.h"
#include "host/pages/check_page.h"
#include "host/pass/exit_codes.h"

namespace {

const size_t kTextShown = 20;

int Fail(int iCode, const std::string& strText) {
  std::cerr << "tavrink-host: error: " << strText << '\n';
  return iCode;
}

bool ParseMinimums(const std::vector<std::string>& vecMin,
                   Setting<long long> nMin[kListCount], std::string* pError) {
  for (const std::string& strItem : vecMin) {
    const size_t nEq = strItem.find('=');
    const ListFact* pList = ListFactNamed(strItem.substr(0, nEq));
    const std::string strNumber =
        nEq == std::string::npos ? std::string() : strItem.substr(nEq + 1);
    const bool bDigits =
        !strNumber.empty() && strNumber.size() <= 12 &&
        std::all_of(strNumber.begin(), strNumber.end(),
                    [](char c) { return c >= '0' && c <= '9'; });
    if (pList == nullptr || !bDigits) {
      *pError = "--min " + strItem + ": write member=N, investor=N or trader=N";
      return false;
    }
    nMin[pList->eKind].Set(std::stoll(strNumber), FROM_COMMAND_LINE);
  }
  return true;
}

bool DayOf(const std::string& strDate, const char* pOption, Setting<Day>* pDay,
           std::string* pError) {
  if (strDate.empty()) return true;
  Day day;
  if (!ParseDay(strDate, &day)) {
    *pError =
        std::string(pOption) + " " + strDate + " is not a day as YYYYMMDD";
    return false;
  }
  pDay->Set(day, FROM_COMMAND_LINE);
  return true;
}

// The command line's options, checked, as the settings check judges by.
bool ReadSettings(const CheckOptions& options, CheckSettings* pSettings,
                  std::string* pError) {
  CheckSettings& settings = *pSettings;
  settings.strModule = options.strModule;
  settings.strConfig.Set(options.strConfig, FROM_COMMAND_LINE);
  settings.strFailOn = options.strFailOn;
  if (!ParseMinimums(options.vecMin, settings.nMin, pError)) return false;
  for (const std::string& strItem : options.vecSeverity) {
    if (!settings.stPolicy.value.Set(strItem, pError)) return false;
    settings.stPolicy.eFrom = FROM_COMMAND_LINE;
  }
  settings.day = Today();
  if (!DayOf(options.strDate, "--date", &settings.day, pError)) return false;
  Setting<Day> trading;
  if (!DayOf(options.strTradingDate, "--trading-date", &trading, pError))
    return false;
  settings.strTradingDate = options.strTradingDate;
  settings.strAgainst = options.strAgainst;
  settings.dayAgainst = settings.day.value;
  if (!DayOf(options.strAgainstDate, "--against-date", &settings.dayAgainst,
             pError))
    return false;
  settings.bMaxChange = options.bMaxChange;
  settings.dMaxChange = options.dMaxChange;
  settings.dSettle = options.dSettle;
  settings.dWait = options.dWait;
  return true;
}

// Where the judged day's findings go: the JSON report takes every one as
// it comes; the text report and the page only the first of each cause,
// which the report's tally keeps.
class CCheckOutput : public CheckSink {
 public:
  CCheckOutput(const CheckOptions& options, CReportFile* pOutput)
      : m_options(options), m_pOutput(pOutput) {}

  int Begin(const CheckReport& report, std::string* pError) override {
    if (!m_pOutput->Open(m_options.strOutput, pError)) return EXIT_IO;
    if (Json()) WriteCheckJsonFiles(report, m_pOutput->Stream());
    return EXIT_DONE;
  }
  void Add(const Finding& finding) override {
    if (Json()) WriteFindingJson(finding, m_pOutput->Stream());
  }
  void AddFolded(const Finding& finding, const Finding& head) override {
    if (Json()) WriteFoldedFindingJson(finding, head, m_pOutput->Stream());
  }

 private:
  bool Json() const { return m_options.strFormat == "json"; }

  const CheckOptions& m_options;
  CReportFile* m_pOutput;
};

}  // namespace

int CheckCommand(const CheckOptions& options) {
  CheckSettings settings;
  std::string strError;
  if (!ReadSettings(options, &settings, &strError))
    return Fail(EXIT_USAGE, strError);

  const bool bJson = options.strFormat == "json";
  const size_t nText = options.bAll ? 0 : kTextShown;
  size_t nKept = 0;
  if (!bJson) nKept = nText == 0 ? CFindingTally::kKeepAll : nText;
  if (!options.strHtml.empty())
    nKept = std::max(nKept, options.nHtmlRows == 0 ? CFindingTally::kKeepAll
                                                   : options.nHtmlRows);
  CheckReport report;
  report.stFindings = CFindingTally(nKept);
  CReportFile output;
  CCheckOutput sink(options, &output);
  const int iCode = CheckDay(settings, &sink, &report, &strError);
  if (iCode != EXIT_DONE) return Fail(iCode, strError);

  if (!options.strHtml.empty() && !WriteReportFile(
                                      options.strHtml,
                                      [&](std::ostream& out) {
                                        WriteCheckHtml(report,
                                                       options.nHtmlRows, out);
                                      },
                                      &strError))
    return Fail(EXIT_IO, strError);
  if (bJson)
    WriteCheckJsonSummary(report, output.Stream());
  else
    WriteCheckText(report, nText, output.Stream());
  if (!output.Finish(&strError)) return Fail(EXIT_IO, strError);
  // A report written to a file leaves the console its verdict, for the log
  // of a scheduled job.
  if (output.IsFile()) WriteCheckVerdict(report, std::cerr);
  return report.bAccepted ? EXIT_DONE : EXIT_CHECK_FAILED;
}
