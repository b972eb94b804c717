#include "host/commands/check_command.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <vector>

#include "host/check/check_compare.h"
#include "host/day_files/day_paths.h"
#include "host/day_files/ini_config.h"
#include "host/day_files/text_encoding.h"
#include "host/output/check_report.h"
#include "host/output/report_file.h"
#include "host/pages/check_page.h"
#include "host/pass/exit_codes.h"
#include "host/pass/module_pass.h"
#include "platform/platform.h"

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

}  // namespace

int CheckCommand(const CheckOptions& options) {
  auto fail = [](int iCode, const std::string& strText) {
    std::cerr << "tavrink-host: error: " << strText << '\n';
    return iCode;
  };
  int iSeverityFailing = SEVERITY_ERROR;
  SeverityOfFailOn(options.strFailOn, &iSeverityFailing);
  long long nMin[kListCount] = {0, 0, 0};
  std::string strError;
  if (!ParseMinimums(options.vecMin, nMin, &strError))
    return fail(EXIT_USAGE, strError);

  Day day = Today();
  if (!options.strDate.empty() && !ParseDay(options.strDate, &day)) {
    return fail(EXIT_USAGE,
                "--date " + options.strDate + " is not a day as YYYYMMDD");
  }

  CIniConfig config;
  if (!config.Load(options.strConfig, &strError))
    return fail(EXIT_CONFIG, strError);

  CheckReport report;
  std::error_code ec;
  const std::filesystem::path absolute =
      std::filesystem::absolute(options.strConfig, ec);
  report.strConfig = ec ? options.strConfig : absolute.string();
  report.strDate = DayText(day);
  report.strFailOn = options.strFailOn;

  bool bAnyConfigured = false;
  for (int i = 0; i < kListCount; ++i) {
    const ListFact& fact = ListFactOf(static_cast<ListKind>(i));
    ListReport& list = report.lists[i];
    const char* pValue = config.GetConfigString(kFileSection, fact.pKey, "");
    list.bConfigured = pValue != nullptr && pValue[0] != 0;
    if (!list.bConfigured) continue;
    bAnyConfigured = true;
    config.GetWritten(kFileSection, fact.pKey, &list.strConfigured);
    list.strResolved = ResolveDateTemplates(pValue, day);
    list.bTemplated = list.strResolved != pValue;
    config.SetValue(kFileSection, fact.pKey, list.strResolved);
  }
  const bool bEnabled = config.GetConfigInt(kEnableSection, kEnableKey, 0) != 0;

  ListReading readings[kListCount];
  uint64_t nBytes = 0;
  for (int i = 0; i < kListCount; ++i) {
    if (!report.lists[i].bConfigured) continue;
    ReadList(static_cast<ListKind>(i), &report.lists[i], &readings[i]);
    nBytes += readings[i].stFile.strBytes.size();
  }

  // Every record the module sends takes at least one byte of its file and
  // one timer call: a pass that has not ended by then never will.
  const uint64_t nMaxTicks = nBytes + 64;
  PassResult pass;
  const int iPass =
      RunModulePass(options.strModule, &config, nMaxTicks, &pass, &strError);
  if (iPass != EXIT_DONE) return fail(iPass, strError);
  report.vecNotes = config.TakeNotes();
  report.mapLogLines = pass.mapLogLines;
  report.nTimerCalls = pass.nTicks;
  if (!pass.bComplete)
    report.vecNotes.push_back("the pass did not end within " +
                              std::to_string(nMaxTicks) + " timer calls");
  if (pass.nUnexpected > 0)
    report.vecNotes.push_back(std::to_string(pass.nUnexpected) +
                              " messages were not records of the three lists");
  if (PlatformAnsiCodePage() != 936)
    report.vecNotes.push_back(
        "the ANSI code page is " + std::to_string(PlatformAnsiCodePage()) +
        ", not 936 (GBK): every Chinese name would go out as '?'");
  for (const std::string& strFailure : pass.vecFailures)
    report.vecNotes.push_back("the module logged: " + strFailure);

  std::vector<Finding>& vecFindings = report.vecFindings;
  const std::vector<SentRecord>& vecMembersSent = pass.vecSent[LIST_MEMBER];
  std::set<std::string> setAgencies;
  for (const SentRecord& sent : vecMembersSent) setAgencies.insert(sent[0]);
  for (int i = 0; i < kListCount; ++i) {
    const ListKind eKind = static_cast<ListKind>(i);
    const ListFact& fact = ListFactOf(eKind);
    ListReport& list = report.lists[i];
    list.nSent = pass.vecSent[i].size();
    list.stFile = readings[i].stFile;
    list.stFile.strBytes.clear();
    if (!list.bConfigured) {
      if (!bAnyConfigured)
        vecFindings.push_back(ListFinding(
            eKind, CAUSE_NOT_LOADED,
            std::string("not configured: no list is ([") + kFileSection + "] " +
                fact.pKey + " is missing or empty)"));
      continue;
    }
    if (!bEnabled) {
      list.bLoaded = false;
      list.strError = std::string("the market is not enabled ([") +
                      kEnableSection + "] " + kEnableKey +
                      " is 0 or missing): nothing is loaded";
    }
    if (!list.bLoaded) {
      std::string strDetail = list.strError;
      if (list.iErrorLine > 0) {
        strDetail += " (line " + std::to_string(list.iErrorLine);
        if (list.iErrorColumn > 0)
          strDetail += ", column " + std::to_string(list.iErrorColumn);
        strDetail += ")";
      }
      Finding finding = ListFinding(eKind, CAUSE_NOT_LOADED, strDetail);
      finding.iLine = list.iErrorLine;
      vecFindings.push_back(finding);
      continue;
    }
    if (eKind == LIST_MEMBER && pass.bHeldBack && list.nSent == 0)
      vecFindings.push_back(ListFinding(
          eKind, CAUSE_HELD_BACK,
          "the trading-date check is on and the file's date is not the "
          "trading date: no member is sent"));
    else if (list.nSent == 0)
      vecFindings.push_back(
          ListFinding(eKind, CAUSE_EMPTY_LIST, "loaded, but no record sent"));
    const std::string strEncoding = list.strEncoding;
    if (eKind == LIST_MEMBER)
      CompareMembers(readings[i].stMembers.vecElements, pass.vecSent[i],
                     &vecFindings);
    else
      CompareRoster(
          eKind, readings[i].vecLines,
          strEncoding == "utf-8" || strEncoding == "utf-8-bom", pass.vecSent[i],
          vecMembersSent.empty() ? nullptr : &setAgencies, &vecFindings);
  }
  std::stable_sort(vecFindings.begin(), vecFindings.end(),
                   [](const Finding& a, const Finding& b) {
                     if (a.eList != b.eList) return a.eList < b.eList;
                     return a.iLine < b.iLine;
                   });

  report.bPass = true;
  for (const Finding& finding : vecFindings) {
    const int iSeverity = CauseSeverity(finding.eCause);
    if (iSeverity >= iSeverityFailing || iSeverity == SEVERITY_ERROR)
      report.bPass = false;
  }
  for (int i = 0; i < kListCount; ++i) {
    if (report.lists[i].nSent < static_cast<uint64_t>(nMin[i])) {
      report.vecMinimumsMissed.push_back(MinimumMissed{
          static_cast<ListKind>(i), nMin[i], report.lists[i].nSent});
      report.bPass = false;
    }
  }

  if (!options.strHtml.empty() &&
      !WriteReportFile(
          options.strHtml,
          [&](std::ostream& out) { WriteCheckHtml(report, out); }, &strError))
    return fail(EXIT_IO, strError);
  std::ofstream file;
  std::ostream* pOut = &std::cout;
  if (!options.strOutput.empty()) {
    file.open(options.strOutput, std::ios::out | std::ios::binary);
    if (!file.is_open())
      return fail(EXIT_IO, "cannot open " + options.strOutput + " for writing");
    pOut = &file;
  }
  if (options.strFormat == "json")
    WriteCheckJson(report, *pOut);
  else
    WriteCheckText(report, options.bAll ? 0 : kTextShown, *pOut);
  pOut->flush();
  if (!pOut->good())
    return fail(EXIT_IO,
                "cannot write the report to " +
                    (options.strOutput.empty() ? std::string("standard output")
                                               : options.strOutput));
  return report.bPass ? EXIT_DONE : EXIT_CHECK_FAILED;
}
