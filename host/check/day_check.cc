#include "host/check/day_check.h"

#include <memory>
#include <set>
#include <vector>

#include "host/check/against_rules.h"
#include "host/check/check_compare.h"
#include "host/check/check_verdict.h"
#include "host/check/compare_stream.h"
#include "host/check/file_rules.h"
#include "host/check/list_reading.h"
#include "host/check/pass_rules.h"
#include "host/check/settle_files.h"
#include "host/check/shown_settings.h"
#include "host/check/stale_rules.h"
#include "host/day_files/day_paths.h"
#include "host/day_files/ini_config.h"
#include "host/day_files/roster_reading.h"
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
  Finding finding;
  if (list.iSameFileAs >= 0) {
    const ListKind eOther = static_cast<ListKind>(list.iSameFileAs);
    pHeads->push_back(MakeFinding(
        eKind, CAUSE_SAME_FILE, 0,
        std::string("the ") + ListFactOf(eKind).pName + " list's file is the " +
            ListFactOf(eOther).pName + " list's too ([" + kFileSection + "] " +
            ListFactOf(eKind).pKey + " and " + ListFactOf(eOther).pKey +
            " name the same file): each list must have its own file"));
    return;
  }
  if (!reading.stFile.bRead) return;
  // A file of another kind explains everything else of it.
  if (JudgeFileKind(eKind, reading.stKind, reading.stMembers, &finding)) {
    pHeads->push_back(finding);
    return;
  }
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
    if (!vecHeads.empty() && (vecHeads[0].eCause == CAUSE_WRONG_ENCODING ||
                              vecHeads[0].eCause == CAUSE_WRONG_FORMAT))
      list.strError = vecHeads[0].strDetail + "; " + list.strError;
    Finding finding = ListFinding(eKind, CAUSE_NOT_LOADED, list.ErrorText());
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
// others (they would judge a mixture). True when one changed.
bool JudgeUnchanged(const ListReading readings[kListCount],
                    CompareStreams* pStreams, CheckReport* pReport) {
  bool bChanged = false;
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
    bChanged = true;
  }
  return bChanged;
}

// Hands every finding to *pSink in report order, counting each: those
// kept in order of list and line, each list's comparison, run again,
// putting its own in their places (at the same line after those kept,
// which were made before it).
int StreamFindings(const CompareStreams* pStreams, CheckSink* pSink,
                   CheckReport* pReport, std::string* pError) {
  CheckReport& report = *pReport;
  const int iCode = pSink->Begin(report, pError);
  if (iCode != EXIT_DONE) return iCode;
  auto write = [&](const Finding& finding) {
    report.stFindings.Add(finding);
    pSink->Add(finding);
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
            if (pHead != nullptr) {
              pSink->AddFolded(finding, *pHead);
              return;
            }
            before(finding.iLine);
            write(finding);
          });
    while (iNext < vecKept.size() && vecKept[iNext].eList == i)
      write(vecKept[iNext++]);
  }
  std::vector<Finding>().swap(report.vecFindings);
  return EXIT_DONE;
}

// What one judgment of the day keeps until its findings are streamed: the
// comparisons run again over the readings and the pass as they are
// written.
struct DayJudgment {
  CIniConfig config;
  DayPass day;
  ListReading readings[kListCount];
  CompareStreams streams;
};

// Opens the day and reads its files as the host reads them before the
// module's pass; *pWatch, when given, starts watching them just before.
int ReadDay(const CheckSettings& settings, CFileWatch* pWatch,
            DayJudgment* pJudgment, CheckReport* pReport, std::string* pError) {
  CheckReport& report = *pReport;
  DayPass& day = pJudgment->day;
  const int iCode = OpenDay(settings.strConfig.value, settings.day.value,
                            &pJudgment->config, &day, pError);
  if (iCode != EXIT_DONE) return iCode;
  report.strConfig = day.strConfig;
  report.strDate = day.strDate;
  report.strFailOn = settings.strFailOn.value;
  report.vecSettings = ShowSettings(settings);
  report.stPolicy = settings.stPolicy.value;
  SetTradingDate(settings, &pJudgment->config, &report);
  if (pWatch != nullptr) pWatch->Start(day.lists);
  for (int i = 0; i < kListCount; ++i) {
    ListReport& list = report.lists[i];
    static_cast<DayList&>(list) = day.lists[i];
    if (!list.bConfigured) continue;
    for (int j = 0; j < i && list.iSameFileAs < 0; ++j)
      if (report.lists[j].bConfigured &&
          report.lists[j].strResolved == list.strResolved)
        list.iSameFileAs = j;
    ListReading& reading = pJudgment->readings[i];
    ReadList(static_cast<ListKind>(i), &list, &reading);
    list.stFile = reading.stFile;
    std::string().swap(list.stFile.strBytes);  // its capacity too
    // The pass's timer calls follow the files as read, not as first seen,
    // and its wait for the module the last line as read.
    day.lists[i].stFile = list.stFile;
    if (i != LIST_MEMBER)
      day.lists[i].nOpenLastLine =
          OpenLastLine(reading.stFile.strBytes, reading.vecLines);
    list.nOpenLastLine = day.lists[i].nOpenLastLine;
  }
  return EXIT_DONE;
}

// The module's pass over the files read, and every finding of it but
// whether the files changed meanwhile.
int JudgeDay(const CheckSettings& settings, DayJudgment* pJudgment,
             CheckReport* pReport, std::string* pError) {
  CheckReport& report = *pReport;
  DayPass& day = pJudgment->day;
  CIniConfig& config = pJudgment->config;
  const bool bEnabled = config.GetConfigInt(kEnableSection, kEnableKey, 0) != 0;
  const int iCode = PassDay(settings.strModule.value, &config, &day, pError);
  if (iCode != EXIT_DONE) return iCode;
  report.vecNotes = day.vecNotes;
  NoteCodePage(&report.vecNotes);
  report.mapLogLines = day.stPass.mapLogLines;
  report.nTimerCalls = day.stPass.nTicks;
  report.bQuietWait = day.stPass.bQuietWait;
  report.nQuietWaitMillis = day.stPass.nQuietWaitMillis;

  JudgeConfig(config, &report.vecFindings);
  JudgeLists(pJudgment->readings, day.stPass, bEnabled, &pJudgment->streams,
             &report);
  Finding pass;
  if (JudgePass(day.stPass, day.nMaxTicks, &pass))
    report.vecFindings.push_back(pass);
  // A file's time against this machine's clock says something only of
  // today's files.
  if (DayText(settings.day.value) == DayText(Today()))
    JudgeAges(day.lists, settings.dMaxAge.value, &report.vecFindings);
  return EXIT_DONE;
}

}  // namespace

int CheckDay(const CheckSettings& settings, CheckSink* pSink,
             CheckReport* pReport, std::string* pError) {
  const CheckReport blank = *pReport;
  const double dSettle = settings.dSettle.value;
  // Whether a file is still is learnt only by watching it: the watch runs
  // from before the reading to after the pass, and waits only for what is
  // left of its window. A file that changed in it is read and judged again
  // once it has stayed still for the window, until the deadline.
  CFileWatch watch(dSettle, settings.dWait.value);
  std::unique_ptr<DayJudgment> pJudgment;
  int nReadings = 0;
  bool bUnsettled = false;
  for (;;) {
    ++nReadings;
    pJudgment.reset(new DayJudgment);
    *pReport = blank;
    CFileWatch* pWatch = dSettle > 0 && nReadings == 1 ? &watch : nullptr;
    int iCode = ReadDay(settings, pWatch, pJudgment.get(), pReport, pError);
    if (iCode != EXIT_DONE) return iCode;
    iCode = JudgeDay(settings, pJudgment.get(), pReport, pError);
    if (iCode != EXIT_DONE) return iCode;
    bool bMoved = false;
    const bool bStill = dSettle <= 0 || watch.Settle(&bMoved);
    const bool bChanged =
        JudgeUnchanged(pJudgment->readings, &pJudgment->streams, pReport);
    if (dSettle <= 0 || (!bMoved && !bChanged)) break;
    if (!bStill) {
      bUnsettled = true;
      break;
    }
    // Changed where the watch cannot see it (the same size and time) until
    // the deadline: the finding of the change stands.
    if (!bMoved && watch.DeadlinePassed()) break;
  }
  if (bUnsettled) {
    // Files still being written are not judged: the report has their
    // facts as last read and why.
    pJudgment.reset(new DayJudgment);
    *pReport = blank;
    const int iCode =
        ReadDay(settings, nullptr, pJudgment.get(), pReport, pError);
    if (iCode != EXIT_DONE) return iCode;
    watch.AddUnsettled(&pReport->vecFindings);
  }
  CheckReport& report = *pReport;
  report.dSettle = dSettle;
  report.nSettleWaitMillis = watch.WaitedMillis();
  report.nReadings = nReadings;
  if (bUnsettled) {
    JudgeVerdict(settings, nullptr, &report);
    return StreamFindings(nullptr, pSink, &report, pError);
  }
  if (!settings.strAgainst.value.empty()) {
    const int iCode =
        JudgeAgainst(settings, pJudgment->day.stPass, &report, pError);
    if (iCode != EXIT_DONE) return iCode;
  }
  JudgeVerdict(settings, pJudgment->streams.lists, &report);
  return StreamFindings(&pJudgment->streams, pSink, &report, pError);
}
