#include "host/commands/check_command.h"

#include <algorithm>
#include <iostream>
#include <set>
#include <vector>

#include "host/check/check_compare.h"
#include "host/cli/exit_codes.h"
#include "host/day_files/day_paths.h"
#include "host/day_files/ini_config.h"
#include "host/day_files/text_encoding.h"
#include "host/output/check_report.h"
#include "host/output/report_file.h"
#include "host/pages/check_page.h"
#include "host/pass/day_pass.h"

namespace {

const size_t kTextShown = 20;

bool ParseMinimums(const std::vector<std::string>& vecMin,
                   long long nMin[kListCount], std::string* pError) {
  for (const std::string& strItem : vecMin) {
    const size_t nEq = strItem.find('=');
    const std::string strList = strItem.substr(0, nEq);
    int iList = -1;
    for (int i = 0; i < kListCount; ++i)
      if (strList == ListFactOf(static_cast<ListKind>(i)).pName) iList = i;
    const std::string strNumber =
        nEq == std::string::npos ? std::string() : strItem.substr(nEq + 1);
    const bool bDigits =
        !strNumber.empty() && strNumber.size() <= 12 &&
        std::all_of(strNumber.begin(), strNumber.end(),
                    [](char c) { return c >= '0' && c <= '9'; });
    if (iList < 0 || !bDigits) {
      *pError = "--min " + strItem + ": write member=N, investor=N or trader=N";
      return false;
    }
    nMin[iList] = std::stoll(strNumber);
  }
  return true;
}

// Reads the list's file as the host does and sets what the report says of
// it; the findings of its records come after the module's pass.
struct ListReading {
  FileFacts stFile;
  MemberReading stMembers;
  std::vector<RosterLine> vecLines;
};

void ReadList(ListKind eKind, ListReport* pList, ListReading* pReading) {
  pReading->stFile = ReadFileFacts(pList->strResolved);
  const FileFacts& file = pReading->stFile;
  if (!file.bRead) {
    pList->strError = file.strError;
    return;
  }
  pList->strEncoding = SniffEncoding(file.strBytes);
  if (eKind == LIST_MEMBER) {
    pReading->stMembers = ReadMemberFile(file.strBytes);
    const MemberReading& members = pReading->stMembers;
    pList->bLoaded = members.bRead;
    pList->strError = members.strError;
    pList->iErrorLine = members.iErrorLine;
    pList->iErrorColumn = members.iErrorColumn;
    pList->bCounted = members.bRead;
    pList->nInFile = members.vecElements.size();
  } else {
    pReading->vecLines = ReadRosterLines(file.strBytes);
    pList->bLoaded = true;
    pList->bCounted = true;
    pList->nInFile = pReading->vecLines.size();
  }
}

Finding ListFinding(ListKind eKind, Cause eCause, const std::string& strText) {
  Finding finding;
  finding.eList = eKind;
  finding.eCause = eCause;
  finding.strDetail = strText;
  return finding;
}

// What the command line asks of check, read and checked.
struct CheckSettings {
  int iSeverityFailing = SEVERITY_ERROR;
  long long nMin[kListCount] = {0, 0, 0};
  Day day;
};

bool ReadSettings(const CheckOptions& options, CheckSettings* pSettings,
                  std::string* pError) {
  SeverityOfFailOn(options.strFailOn, &pSettings->iSeverityFailing);
  if (!ParseMinimums(options.vecMin, pSettings->nMin, pError)) return false;
  pSettings->day = Today();
  if (!options.strDate.empty() && !ParseDay(options.strDate, &pSettings->day)) {
    *pError = "--date " + options.strDate + " is not a day as YYYYMMDD";
    return false;
  }
  return true;
}

// Where check's findings go as they are found: each gets its severity,
// is counted and, while its group has room, kept for the text report and
// the page, and is written to the JSON report at once.
class CCheckSink : public FindingSink {
 public:
  CCheckSink(CFindingTally* pTally, std::ostream* pJson)
      : m_pTally(pTally), m_pJson(pJson) {}

  void push_back(const Finding& finding) override {
    Finding judged = finding;
    judged.eSeverity = CauseSeverity(finding.eCause);
    m_pTally->Add(judged);
    if (m_pJson != nullptr) WriteFindingJson(judged, *m_pJson);
  }

 private:
  CFindingTally* m_pTally;
  std::ostream* m_pJson;  // null for the text report
};

// The findings of one configured list, after the pass.
void JudgeList(ListKind eKind, const ListReading& reading,
               const PassResult& pass, bool bEnabled,
               const std::set<std::string>* pAgencies, ListReport* pList,
               FindingSink* pFindings) {
  ListReport& list = *pList;
  if (!bEnabled) {
    list.bLoaded = false;
    list.strError = std::string("the market is not enabled ([") +
                    kEnableSection + "] " + kEnableKey +
                    " is 0 or missing): nothing is loaded";
  }
  if (!list.bLoaded) {
    Finding finding = ListFinding(eKind, CAUSE_NOT_LOADED, list.ErrorText());
    finding.iLine = list.iErrorLine;
    pFindings->push_back(finding);
    return;
  }
  if (eKind == LIST_MEMBER && pass.bHeldBack && list.nSent == 0)
    pFindings->push_back(ListFinding(
        eKind, CAUSE_HELD_BACK,
        "the trading-date check is on and the file's date is not the "
        "trading date: no member is sent"));
  else if (list.nSent == 0)
    pFindings->push_back(
        ListFinding(eKind, CAUSE_EMPTY_LIST, "loaded, but no record sent"));
  if (eKind == LIST_MEMBER)
    CompareMembers(reading.stMembers.vecElements, pass.vecSent[eKind],
                   pFindings);
  else
    CompareRoster(
        eKind, reading.vecLines,
        list.strEncoding == "utf-8" || list.strEncoding == "utf-8-bom",
        pass.vecSent[eKind], pAgencies, pFindings);
}

// Every list's findings, by list and then line, to *pFindings.
void JudgeLists(const ListReading readings[kListCount], const PassResult& pass,
                bool bEnabled, CheckReport* pReport, FindingSink* pFindings) {
  FindingSink& vecFindings = *pFindings;
  bool bAnyConfigured = false;
  for (const ListReport& list : pReport->lists)
    bAnyConfigured = bAnyConfigured || list.bConfigured;
  std::set<std::string> setAgencies;
  for (size_t i = 0; i < pass.vecSent[LIST_MEMBER].size(); ++i)
    setAgencies.insert(std::string(pass.vecSent[LIST_MEMBER].Value(i, 0)));
  for (int i = 0; i < kListCount; ++i) {
    const ListKind eKind = static_cast<ListKind>(i);
    ListReport& list = pReport->lists[i];
    list.nSent = pass.vecSent[i].size();
    if (list.bConfigured) {
      JudgeList(eKind, readings[i], pass, bEnabled,
                pass.vecSent[LIST_MEMBER].empty() ? nullptr : &setAgencies,
                &list, pFindings);
    } else if (!bAnyConfigured) {
      vecFindings.push_back(ListFinding(
          eKind, CAUSE_NOT_LOADED,
          std::string("not configured: no list is ([") + kFileSection + "] " +
              ListFactOf(eKind).pKey + " is missing or empty)"));
    }
  }
}

// The verdict: an error, a finding at --fail-on or above, or a list under
// its --min fails the day.
void JudgeDay(const CheckSettings& settings, CheckReport* pReport) {
  pReport->bPass = true;
  for (Severity e : {SEVERITY_NOTE, SEVERITY_WARNING, SEVERITY_ERROR})
    if (pReport->Count(e) > 0 &&
        (e >= settings.iSeverityFailing || e == SEVERITY_ERROR))
      pReport->bPass = false;
  for (int i = 0; i < kListCount; ++i) {
    if (pReport->lists[i].nSent < static_cast<uint64_t>(settings.nMin[i])) {
      pReport->vecMinimumsMissed.push_back(MinimumMissed{
          static_cast<ListKind>(i), settings.nMin[i], pReport->lists[i].nSent});
      pReport->bPass = false;
    }
  }
}

int Fail(int iCode, const std::string& strText) {
  std::cerr << "tavrink-host: error: " << strText << '\n';
  return iCode;
}

}  // namespace

int CheckCommand(const CheckOptions& options) {
  CheckSettings settings;
  std::string strError;
  if (!ReadSettings(options, &settings, &strError))
    return Fail(EXIT_USAGE, strError);

  CIniConfig config;
  DayPass day;
  int iCode =
      OpenDay(options.strConfig, settings.day, &config, &day, &strError);
  if (iCode != EXIT_DONE) return Fail(iCode, strError);
  CheckReport report;
  report.strConfig = day.strConfig;
  report.strDate = day.strDate;
  report.strFailOn = options.strFailOn;
  const bool bEnabled = config.GetConfigInt(kEnableSection, kEnableKey, 0) != 0;

  // The files are read as the host reads them before the module's pass.
  ListReading readings[kListCount];
  for (int i = 0; i < kListCount; ++i) {
    ListReport& list = report.lists[i];
    static_cast<DayList&>(list) = day.lists[i];
    if (!list.bConfigured) continue;
    ReadList(static_cast<ListKind>(i), &list, &readings[i]);
    list.stFile = readings[i].stFile;
    std::string().swap(list.stFile.strBytes);
    // The member elements hold all that is judged of the member file; a
    // roster's lines are views of its bytes.
    if (i == LIST_MEMBER) std::string().swap(readings[i].stFile.strBytes);
  }

  iCode = PassDay(options.strModule, &config, &day, &strError);
  if (iCode != EXIT_DONE) return Fail(iCode, strError);
  report.vecNotes = day.vecNotes;
  NoteCodePage(&report.vecNotes);
  report.mapLogLines = day.stPass.mapLogLines;
  report.nTimerCalls = day.stPass.nTicks;

  // The JSON report is written as the findings are found; the text report
  // and the page only show the first of each cause, so only as many are
  // kept (every one for the text report with --all).
  const bool bJson = options.strFormat == "json";
  const size_t nText = options.bAll ? 0 : kTextShown;
  size_t nKept = 0;
  if (!bJson) nKept = nText == 0 ? CFindingTally::kKeepAll : nText;
  if (!options.strHtml.empty())
    nKept = std::max(nKept, options.nHtmlRows == 0 ? CFindingTally::kKeepAll
                                                   : options.nHtmlRows);
  report.stFindings = CFindingTally(nKept);
  CReportFile output;
  if (!output.Open(options.strOutput, &strError))
    return Fail(EXIT_IO, strError);
  if (bJson) WriteCheckJsonFiles(report, output.Stream());
  CCheckSink sink(&report.stFindings, bJson ? &output.Stream() : nullptr);
  JudgeLists(readings, day.stPass, bEnabled, &report, &sink);
  JudgeDay(settings, &report);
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
  return report.bPass ? EXIT_DONE : EXIT_CHECK_FAILED;
}
