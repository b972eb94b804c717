#include "host/check/day_check.h"

#include <set>
#include <vector>

#include "host/check/against_rules.h"
#include "host/check/check_compare.h"
#include "host/check/check_verdict.h"
#include "host/check/compare_stream.h"
#include "host/check/file_rules.h"
#include "host/check/list_reading.h"
#include "host/check/other_days.h"
#include "host/check/pass_rules.h"
#include "host/check/settle_files.h"
#include "host/day_files/day_paths.h"
#include "host/day_files/ini_config.h"
#include "host/pass/day_pass.h"
#include "host/pass/exit_codes.h"
#include "host/records/shown_text.h"

namespace {

Finding ListFinding(ListKind eKind, Cause eCause, const std::string& strText) {
  return MakeFinding(eKind, eCause, 0, strText);
}

// The lists' comparisons, and what they share.
struct CompareStreams {
  std::set<std::string> setAgencies;  // that the day's members send
  CCompareStream lists[kListCount];
};

// The trading date the module compares the member file's date with, and
// whether it does.
void SetTradingDate(const CheckSettings& settings, CIniConfig* pConfig,
                    CheckReport* pReport) {
  const std::string& strTradingDate = settings.strTradingDate.value;
  if (!strTradingDate.empty()) {
    pConfig->PutValue(kInitDateSection, kTradingDateKey, strTradingDate);
    pReport->strTradingDateFrom = "--trading-date";
  } else {
    pReport->strTradingDateFrom = std::string("the configuration's [") +
                                  kInitDateSection + "] " + kTradingDateKey;
  }
  const char* pTrading =
      pConfig->GetConfigString(kInitDateSection, kTradingDateKey, "");
  pReport->strTradingDate = pTrading != nullptr ? pTrading : "";
  std::string strSwitch;
  pReport->bDateCheck =
      pConfig->GetWritten(kInitDateSection, kCheckDateKey, &strSwitch) &&
      pConfig->GetConfigInt(kInitDateSection, kCheckDateKey, 0) != 0;
}

// Each likely misspelling of the configuration is an error: a list, the
// switch or the date check the module never sees.
void JudgeConfig(const CIniConfig& config, std::vector<Finding>* pFindings) {
  for (const ConfigTypo& typo : config.Typos()) {
    ListKind eList = LIST_MEMBER;
    for (int i = 0; i < kListCount; ++i)
      if (typo.strMeant == std::string("[") + kFileSection + "] " +
                               ListFactOf(static_cast<ListKind>(i)).pKey)
        eList = static_cast<ListKind>(i);
    pFindings->push_back(ListFinding(
        eList, CAUSE_CONFIG_TYPO,
        typo.strWritten + " is not read by the module; did you mean " +
            typo.strMeant + "? The module goes on without it"));
  }
}

// The findings of the file as a whole, before its records: the first one
// that holds is the one that explains the rest.
void JudgeFile(ListKind eKind, const ListReading& reading,
               const ListReport& list, std::vector<Finding>* pHeads) {
  if (!reading.stFile.bRead) return;
  Finding finding;
  if (JudgeEncoding(eKind, list.strEncoding, &finding))
    pHeads->push_back(finding);
  if (eKind == LIST_MEMBER || list.strEncoding == "utf-16") return;
  if (JudgeFieldCount(eKind, reading.vecLines, &finding))
    pHeads->push_back(finding);
  if (JudgeHeaderLine(eKind, reading.vecLines, &finding))
    pHeads->push_back(finding);
  if (JudgeLastLine(eKind, reading.stFile.strBytes, reading.vecLines, &finding))
    pHeads->push_back(finding);
}

std::string HeldBackText(const CheckReport& report, const ListReport& list) {
  const std::string strFileDate = FileDateOf(list.strResolved);
  return "the trading-date check is on and the file's date " +
         (strFileDate.empty() ? std::string("(none: its name is too short)")
                              : "\"" + ShowSystemText(strFileDate) + "\"") +
         " (from its name, resolved for " + report.strDate +
         ") is not the trading date \"" + report.strTradingDate + "\" (from " +
         report.strTradingDateFrom + "): no member is sent";
}

// The findings of one configured list, after the pass.
void JudgeList(ListKind eKind, const ListReading& reading,
               const PassResult& pass, bool bEnabled,
               const std::set<std::string>* pAgencies, CompareStreams* pStreams,
               CheckReport* pReport) {
  std::vector<Finding>* pFindings = &pReport->vecFindings;
  ListReport& list = pReport->lists[eKind];
  const size_t nFrom = pFindings->size();
  std::vector<Finding> vecHeads;
  JudgeFile(eKind, reading, list, &vecHeads);
  if (!bEnabled) {
    list.bLoaded = false;
    list.strError = std::string("the market is not enabled ([") +
                    kEnableSection + "] " + kEnableKey +
                    " is 0 or missing): nothing is loaded";
  }
  if (!list.bLoaded) {
    // The encoding explains an XML error: it is said first.
    if (!vecHeads.empty() && vecHeads[0].eCause == CAUSE_WRONG_ENCODING)
      list.strError = vecHeads[0].strDetail + "; " + list.strError;
    Finding finding = ListFinding(eKind, CAUSE_NOT_LOADED,
                                  list.ErrorText() + list.strOtherDays);
    finding.iLine = list.iErrorLine;
    pFindings->push_back(finding);
    if (bEnabled)
      pFindings->insert(pFindings->end(), vecHeads.begin(), vecHeads.end());
    return;
  }
  if (eKind == LIST_MEMBER && pass.bHeldBack && list.nSent == 0)
    pFindings->push_back(
        ListFinding(eKind, CAUSE_HELD_BACK, HeldBackText(*pReport, list)));
  else if (list.nSent == 0)
    pFindings->push_back(
        ListFinding(eKind, CAUSE_EMPTY_LIST, "loaded, but no record sent"));
  CCompareStream& stream = pStreams->lists[eKind];
  const SentList& vecSent = pass.vecSent[eKind];
  const bool bUtf8 =
      list.strEncoding == "utf-8" || list.strEncoding == "utf-8-bom";
  stream.Judge(vecHeads, [eKind, &reading, &vecSent, bUtf8,
                          pAgencies](FindingSink* pSink) {
    if (eKind == LIST_MEMBER)
      CompareMembers(reading.stMembers.vecElements, vecSent, pSink);
    else
      CompareRoster(eKind, reading.vecLines, bUtf8, vecSent, pAgencies, pSink);
  });
  stream.FoldHeads(nFrom, pFindings);
  JudgeAccounted(eKind, list.nInFile, list.nSent, nFrom, pFindings,
                 stream.Lost());
}

// Every list's findings, by list and then line.
void JudgeLists(const ListReading readings[kListCount], const PassResult& pass,
                bool bEnabled, CompareStreams* pStreams, CheckReport* pReport) {
  std::vector<Finding>& vecFindings = pReport->vecFindings;
  bool bAnyConfigured = false;
  for (const ListReport& list : pReport->lists)
    bAnyConfigured = bAnyConfigured || list.bConfigured;
  std::set<std::string>& setAgencies = pStreams->setAgencies;
  for (size_t i = 0; i < pass.vecSent[LIST_MEMBER].size(); ++i)
    setAgencies.insert(std::string(pass.vecSent[LIST_MEMBER].Value(i, 0)));
  for (int i = 0; i < kListCount; ++i) {
    const ListKind eKind = static_cast<ListKind>(i);
    ListReport& list = pReport->lists[i];
    list.nSent = pass.vecSent[i].size();
    if (list.bConfigured) {
      JudgeList(eKind, readings[i], pass, bEnabled,
                pass.vecSent[LIST_MEMBER].empty() ? nullptr : &setAgencies,
                pStreams, pReport);
    } else if (!bAnyConfigured) {
      vecFindings.push_back(ListFinding(
          eKind, CAUSE_NOT_LOADED,
          std::string("not configured: no list is ([") + kFileSection + "] " +
              ListFactOf(eKind).pKey + " is missing or empty)"));
    }
  }
}

// The files as they are after the pass, against what the program read
// before it: a list read at two versions gets one finding, and none of its
// others (they would judge a mixture).
void JudgeUnchanged(const ListReading readings[kListCount],
                    CompareStreams* pStreams, CheckReport* pReport) {
  for (int i = 0; i < kListCount; ++i) {
    const ListKind eKind = static_cast<ListKind>(i);
    const ListReport& list = pReport->lists[i];
    if (!list.bConfigured) continue;
    const FileFacts& before = readings[i].stFile;
    const FileFacts after = StatFileFacts(list.strResolved);
    // Only a file that was read is read again: the others have no bytes to
    // meet.
    const bool bSameBytes =
        !before.bRead || FileHoldsBytes(list.strResolved, before.strBytes);
    Finding finding;
    if (!JudgeChanged(eKind, before, after, bSameBytes, &finding)) continue;
    pStreams->lists[i].FoldAll(&finding, &pReport->vecFindings);
    pReport->vecFindings.push_back(finding);
  }
}

// Hands every finding to *pSink in report order, counting each: those
// kept in order of list and line, each list's comparison, run again,
// putting its own in their places (at the same line after those kept,
// which were made before it), and each folded finding after the finding
// it folds under.
int StreamFindings(const CompareStreams* pStreams, CheckSink* pSink,
                   CheckReport* pReport, std::string* pError) {
  CheckReport& report = *pReport;
  const int iCode = pSink->Begin(report, pError);
  if (iCode != EXIT_DONE) return iCode;
  // A file's finding is followed by the day's own findings it took, with
  // the severities the policy gives them.
  auto write = [&](const Finding& finding) {
    report.stFindings.Add(finding);
    pSink->Add(finding);
    if (pStreams == nullptr) return;
    for (const auto& stFolded : pStreams->lists[finding.eList].FoldedKept()) {
      const Finding& head = stFolded.second;
      if (head.eCause != finding.eCause || head.iLine != finding.iLine)
        continue;
      Finding folded = stFolded.first;
      folded.eSeverity = report.stPolicy.Of(folded.eCause, folded.bRaised);
      if (folded.eSeverity != SEVERITY_IGNORE)
        pSink->AddFolded(folded, finding);
    }
  };
  const std::vector<Finding>& vecKept = report.vecFindings;
  size_t iNext = 0;
  for (int i = 0; i < kListCount; ++i) {
    auto before = [&](int iLine) {
      while (iNext < vecKept.size() && vecKept[iNext].eList == i &&
             vecKept[iNext].iLine < iLine)
        write(vecKept[iNext++]);
    };
    if (pStreams != nullptr)
      pStreams->lists[i].Replay(
          report.stPolicy, [&](const Finding& finding, const Finding* pHead) {
            // A folded finding follows its head, which may be of its line.
            before(pHead != nullptr ? finding.iLine + 1 : finding.iLine);
            if (pHead != nullptr)
              pSink->AddFolded(finding, *pHead);
            else
              write(finding);
          });
    while (iNext < vecKept.size() && vecKept[iNext].eList == i)
      write(vecKept[iNext++]);
  }
  std::vector<Finding>().swap(report.vecFindings);
  return EXIT_DONE;
}

}  // namespace

int CheckDay(const CheckSettings& settings, CheckSink* pSink,
             CheckReport* pReport, std::string* pError) {
  CheckReport& report = *pReport;
  CIniConfig config;
  DayPass day;
  int iCode = OpenDay(settings.strConfig.value, settings.day.value, &config,
                      &day, pError);
  if (iCode != EXIT_DONE) return iCode;
  report.strConfig = day.strConfig;
  report.strDate = day.strDate;
  report.strFailOn = settings.strFailOn.value;
  report.stPolicy = settings.stPolicy.value;
  SetTradingDate(settings, &config, &report);
  const bool bEnabled = config.GetConfigInt(kEnableSection, kEnableKey, 0) != 0;

  bool bSettled = true;
  if (settings.dSettle.value > 0)
    bSettled = SettleFiles(day.lists, settings.dSettle.value,
                           settings.dWait.value, &report.vecFindings);

  // The files are read as the host reads them before the module's pass.
  ListReading readings[kListCount];
  for (int i = 0; i < kListCount; ++i) {
    ListReport& list = report.lists[i];
    static_cast<DayList&>(list) = day.lists[i];
    if (!list.bConfigured) continue;
    ReadList(static_cast<ListKind>(i), &list, &readings[i]);
    if (list.bTemplated && !readings[i].stFile.bExists)
      list.strOtherDays =
          OtherDaysText(settings.strConfig.value, settings.day.value,
                        static_cast<ListKind>(i));
    list.stFile = readings[i].stFile;
    std::string().swap(list.stFile.strBytes);  // its capacity too
    // The pass's timer calls follow the files as read, not as first seen.
    day.lists[i].stFile = list.stFile;
  }

  if (!bSettled) {
    // Files still being written are not judged, nor handed to the module.
    JudgeVerdict(settings, nullptr, &report);
    return StreamFindings(nullptr, pSink, &report, pError);
  }
  iCode = PassDay(settings.strModule.value, &config, &day, pError);
  if (iCode != EXIT_DONE) return iCode;
  report.vecNotes = day.vecNotes;
  NoteCodePage(&report.vecNotes);
  report.mapLogLines = day.stPass.mapLogLines;
  report.nTimerCalls = day.stPass.nTicks;

  JudgeConfig(config, &report.vecFindings);
  CompareStreams streams;
  JudgeLists(readings, day.stPass, bEnabled, &streams, &report);
  Finding pass;
  if (JudgePass(day.stPass, day.nMaxTicks, &pass))
    report.vecFindings.push_back(pass);
  JudgeUnchanged(readings, &streams, &report);
  if (!settings.strAgainst.value.empty()) {
    iCode = JudgeAgainst(settings, day.stPass, &report, pError);
    if (iCode != EXIT_DONE) return iCode;
  }
  JudgeVerdict(settings, streams.lists, &report);
  return StreamFindings(&streams, pSink, &report, pError);
}
