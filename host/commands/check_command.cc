#include "host/commands/check_command.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "host/check/check_compare.h"
#include "host/check/file_rules.h"
#include "host/check/pass_rules.h"
#include "host/day_files/day_paths.h"
#include "host/day_files/ini_config.h"
#include "host/day_files/text_encoding.h"
#include "host/output/check_report.h"
#include "host/output/diff_report.h"
#include "host/output/report_file.h"
#include "host/pages/check_page.h"
#include "host/pass/day_pass.h"
#include "host/pass/exit_codes.h"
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
  return MakeFinding(eKind, eCause, 0, strText);
}

// What the command line asks of check, read and checked.
struct CheckSettings {
  int iSeverityFailing = SEVERITY_ERROR;
  long long nMin[kListCount] = {0, 0, 0};
  SeverityPolicy stPolicy;
  Day day;
};

bool ReadSettings(const CheckOptions& options, CheckSettings* pSettings,
                  std::string* pError) {
  SeverityOfFailOn(options.strFailOn, &pSettings->iSeverityFailing);
  if (!ParseMinimums(options.vecMin, pSettings->nMin, pError)) return false;
  for (const std::string& strItem : options.vecSeverity)
    if (!pSettings->stPolicy.Set(strItem, pError)) return false;
  pSettings->day = Today();
  if (!options.strDate.empty() && !ParseDay(options.strDate, &pSettings->day)) {
    *pError = "--date " + options.strDate + " is not a day as YYYYMMDD";
    return false;
  }
  Day trading;
  if (!options.strTradingDate.empty() &&
      !ParseDay(options.strTradingDate, &trading)) {
    *pError = "--trading-date " + options.strTradingDate +
              " is not a day as YYYYMMDD";
    return false;
  }
  return true;
}

// The trading date the module compares the member file's date with, and
// whether it does.
void SetTradingDate(const CheckOptions& options, CIniConfig* pConfig,
                    CheckReport* pReport) {
  if (!options.strTradingDate.empty()) {
    pConfig->PutValue(kInitDateSection, kTradingDateKey,
                      options.strTradingDate);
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
    Finding finding = ListFinding(
        eList, CAUSE_CONFIG_TYPO,
        typo.strWritten + " is not read by the module; did you mean " +
            typo.strMeant + "? The module goes on without it");
    pFindings->push_back(finding);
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

// The severity the policy gives a finding of eCause (bRaised: raised to an
// error unless the operator set the cause).
Severity SeverityOf(const SeverityPolicy& policy, Cause eCause, bool bRaised) {
  if (bRaised && !policy.bSet[eCause]) return SEVERITY_ERROR;
  return policy.eSeverity[eCause];
}

// The findings of one list's record comparison. A day's findings can
// outnumber its records many times, so they are not kept: the comparison
// runs once while the day is judged, for what the verdict needs of them
// (what folds under the file's own findings, the records they name lost,
// the count of each cause), and again while the report is written, when
// each goes out in its place.
struct CompareStream {
  bool bRan = false;              // the comparison ran for the list
  bool bFolded = false;           // the whole list folded under one finding
  std::vector<Finding> vecHeads;  // the file's own findings, in fold order
  std::vector<CFold> vecHeadFolds;
  CFold stKept;  // what does not fold under a head
  uint64_t nLost = 0;
  std::map<std::pair<int, bool>, uint64_t> mapKept;  // by cause, bRaised
  std::function<void(FindingSink*)> fnCompare;

  // The head a finding folds under: line heads first, then those of the
  // whole file; -1 for none.
  int HeadOf(const Finding& finding) const {
    for (int iPass = 0; iPass < 2; ++iPass)
      for (size_t i = 0; i < vecHeads.size(); ++i)
        if ((vecHeads[i].iLine > 0) == (iPass == 0) &&
            CFold::Folds(vecHeads[i], finding))
          return static_cast<int>(i);
    return -1;
  }
};

struct CompareStreams {
  std::set<std::string> setAgencies;  // that the day's members send
  CompareStream lists[kListCount];
};

// The judging run of a comparison.
class CStreamJudge : public FindingSink {
 public:
  explicit CStreamJudge(CompareStream* pStream) : m_pStream(pStream) {}
  void push_back(const Finding& finding) override {
    CompareStream& stream = *m_pStream;
    const int iHead = stream.HeadOf(finding);
    if (iHead >= 0) {
      stream.vecHeadFolds[iHead].Add(finding);
      return;
    }
    stream.stKept.Add(finding);
    stream.nLost += finding.bLost;
    ++stream.mapKept[{finding.eCause, finding.bRaised}];
  }

 private:
  CompareStream* m_pStream;
};

// The writing run of a comparison: each finding that does not fold, with
// its severity, unless ignored.
class CStreamWriter : public FindingSink {
 public:
  CStreamWriter(const CompareStream& stream, const SeverityPolicy& policy,
                std::function<void(const Finding&)> fnWrite)
      : m_stream(stream), m_policy(policy), m_fnWrite(std::move(fnWrite)) {}
  void push_back(const Finding& finding) override {
    if (m_stream.HeadOf(finding) >= 0) return;
    Finding written = finding;
    written.eSeverity = SeverityOf(m_policy, finding.eCause, finding.bRaised);
    if (written.eSeverity != SEVERITY_IGNORE) m_fnWrite(written);
  }

 private:
  const CompareStream& m_stream;
  const SeverityPolicy& m_policy;
  std::function<void(const Finding&)> m_fnWrite;
};

// The changes of check --against are only counted (ListDiff).
class CChangesCounted : public ChangeSink {
 public:
  void push_back(Change) override {}
};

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
  CompareStream& stream = pStreams->lists[eKind];
  const SentList& vecSent = pass.vecSent[eKind];
  const bool bUtf8 =
      list.strEncoding == "utf-8" || list.strEncoding == "utf-8-bom";
  stream.fnCompare = [eKind, &reading, &vecSent, bUtf8,
                      pAgencies](FindingSink* pSink) {
    if (eKind == LIST_MEMBER)
      CompareMembers(reading.stMembers.vecElements, vecSent, pSink);
    else
      CompareRoster(eKind, reading.vecLines, bUtf8, vecSent, pAgencies, pSink);
  };
  stream.bRan = true;
  stream.vecHeads = vecHeads;
  stream.vecHeadFolds.assign(vecHeads.size(), CFold());
  CStreamJudge judge(&stream);
  stream.fnCompare(&judge);
  // A line's own cause takes its line's findings; a cause of the whole file
  // takes all of them.
  for (int iPass = 0; iPass < 2; ++iPass)
    for (size_t i = 0; i < vecHeads.size(); ++i)
      if ((vecHeads[i].iLine > 0) == (iPass == 0))
        FoldFindings(eKind, nFrom, vecHeads[i].iLine, &vecHeads[i], pFindings,
                     &stream.vecHeadFolds[i]);
  pFindings->insert(pFindings->end(), vecHeads.begin(), vecHeads.end());
  JudgeAccounted(eKind, list.nInFile, list.nSent, nFrom, pFindings,
                 stream.nLost);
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
  std::vector<Finding>& vecFindings = pReport->vecFindings;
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
    CompareStream& stream = pStreams->lists[i];
    FoldFindings(eKind, 0, 0, &finding, &vecFindings, &stream.stKept);
    stream.bFolded = true;
    vecFindings.push_back(finding);
  }
}

// The verdict: the policy gives each finding its severity (leaving out the
// ignored); an error, a finding at --fail-on or above, or a list under its
// --min fails the day.
void JudgeDay(const CheckSettings& settings, const CompareStreams* pStreams,
              CheckReport* pReport) {
  const SeverityPolicy& policy = settings.stPolicy;
  std::vector<Finding>& vecFindings = pReport->vecFindings;
  size_t nKept = 0;
  for (Finding& finding : vecFindings) {
    finding.eSeverity = SeverityOf(policy, finding.eCause, finding.bRaised);
    if (finding.eSeverity == SEVERITY_IGNORE) {
      ++pReport->mapIgnored[finding.eCause];
      continue;
    }
    if (&vecFindings[nKept] != &finding)
      vecFindings[nKept] = std::move(finding);
    ++nKept;
  }
  vecFindings.resize(nKept);
  std::stable_sort(vecFindings.begin(), vecFindings.end(),
                   [](const Finding& a, const Finding& b) {
                     if (a.eList != b.eList) return a.eList < b.eList;
                     return a.iLine < b.iLine;
                   });
  pReport->bPass = true;
  auto judge = [&](int iSeverity) {
    if (iSeverity >= settings.iSeverityFailing || iSeverity == SEVERITY_ERROR)
      pReport->bPass = false;
  };
  for (const Finding& finding : vecFindings) judge(finding.eSeverity);
  for (int i = 0; pStreams != nullptr && i < kListCount; ++i) {
    const CompareStream& stream = pStreams->lists[i];
    if (!stream.bRan || stream.bFolded) continue;
    for (const auto& stKept : stream.mapKept) {
      const Cause eCause = static_cast<Cause>(stKept.first.first);
      const Severity eSeverity =
          SeverityOf(policy, eCause, stKept.first.second);
      if (eSeverity == SEVERITY_IGNORE)
        pReport->mapIgnored[eCause] += stKept.second;
      else
        judge(eSeverity);
    }
  }
  for (int i = 0; i < kListCount; ++i) {
    if (pReport->lists[i].nSent < static_cast<uint64_t>(settings.nMin[i])) {
      pReport->vecMinimumsMissed.push_back(MinimumMissed{
          static_cast<ListKind>(i), settings.nMin[i], pReport->lists[i].nSent});
      pReport->bPass = false;
    }
  }
}

// check --against: the day before through the module too, and each
// list's change from it to this day; past --max-change a list fails.
int JudgeAgainst(const CheckOptions& options, const CheckSettings& settings,
                 const PassResult& pass, CheckReport* pReport,
                 std::string* pError) {
  Day before = settings.day;
  if (!options.strAgainstDate.empty() &&
      !ParseDay(options.strAgainstDate, &before)) {
    *pError = "--against-date " + options.strAgainstDate +
              " is not a day as YYYYMMDD";
    return EXIT_USAGE;
  }
  DayPass dayBefore;
  const int iCode = RunDayPass(options.strModule, options.strAgainst, before,
                               &dayBefore, pError);
  if (iCode != EXIT_DONE) return iCode;
  AgainstReport& against = pReport->stAgainst;
  against.bGiven = true;
  against.strConfig = dayBefore.strConfig;
  against.strDate = dayBefore.strDate;
  against.bMaxChange = options.bMaxChange;
  against.dMaxChange = options.dMaxChange;
  CChangesCounted changes;
  for (int i = 0; i < kListCount; ++i) {
    const ListKind eKind = static_cast<ListKind>(i);
    against.lists[i] =
        DiffList(eKind, dayBefore.stPass.vecSent[i], pass.vecSent[i], &changes);
    if (!options.bMaxChange) continue;
    std::vector<std::string> vecFailures;
    JudgeListChange(against.lists[i], options.dMaxChange, &vecFailures);
    for (const std::string& strFailure : vecFailures)
      pReport->vecFindings.push_back(ListFinding(
          eKind, CAUSE_CHANGE_TOO_LARGE,
          "from the day before (" + ShowSystemText(dayBefore.strConfig) +
              "): " + strFailure));
  }
  for (const std::string& strNote : dayBefore.vecNotes)
    pReport->vecNotes.push_back("the day before: " + strNote);
  return EXIT_DONE;
}

// check --settle: waits until no configured file's size or time has changed
// for dSettle seconds, at most dWait seconds. False when some still changed
// at the deadline; each of those lists gets a finding.
bool SettleFiles(const DayPass& day, double dSettle, double dWait,
                 std::vector<Finding>* pFindings) {
  auto stamps = [&day](PlatformFileStamp stamp[kListCount]) {
    for (int i = 0; i < kListCount; ++i) {
      stamp[i] = PlatformFileStamp{-1, -1};
      if (day.lists[i].bConfigured &&
          !PlatformGetFileStamp(day.lists[i].strResolved.c_str(), &stamp[i]))
        stamp[i] = PlatformFileStamp{-1, -1};
    }
  };
  const int64_t nSettleMs = static_cast<int64_t>(dSettle * 1000.0);
  const int64_t nStart = PlatformMonotonicMillis();
  const int64_t nDeadline = nStart + static_cast<int64_t>(dWait * 1000.0);
  PlatformFileStamp last[kListCount];
  stamps(last);
  int64_t nSince = nStart;  // no change seen since
  bool bChanging[kListCount] = {false, false, false};
  for (;;) {
    const int64_t nNow = PlatformMonotonicMillis();
    if (nNow - nSince >= nSettleMs) return true;
    if (nNow >= nDeadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(
        std::min<int64_t>({100, nSettleMs, nDeadline - nNow})));
    PlatformFileStamp now[kListCount];
    stamps(now);
    for (int i = 0; i < kListCount; ++i) {
      if (now[i] == last[i]) continue;
      bChanging[i] = true;
      nSince = PlatformMonotonicMillis();
      last[i] = now[i];
    }
  }
  char szText[160];
  snprintf(szText, sizeof(szText),
           "still changing after --wait %g seconds (--settle %g): the file is "
           "being written or copied; it was not judged",
           dWait, dSettle);
  for (int i = 0; i < kListCount; ++i)
    if (bChanging[i])
      pFindings->push_back(ListFinding(static_cast<ListKind>(i),
                                       CAUSE_CHANGED_DURING_CHECK, szText));
  return false;
}

int Fail(int iCode, const std::string& strText) {
  std::cerr << "tavrink-host: error: " << strText << '\n';
  return iCode;
}

// Writes the page and the report; the exit code of the verdict, or of a
// report that could not be written. The JSON report takes every finding;
// the text report and the page only the first of each cause, so only as
// many are kept (every one for the text report with --all).
int WriteCheck(const CheckOptions& options, const CompareStreams* pStreams,
               CheckReport* pReport) {
  CheckReport& report = *pReport;
  const bool bJson = options.strFormat == "json";
  const size_t nText = options.bAll ? 0 : kTextShown;
  size_t nKept = 0;
  if (!bJson) nKept = nText == 0 ? CFindingTally::kKeepAll : nText;
  if (!options.strHtml.empty())
    nKept = std::max(nKept, options.nHtmlRows == 0 ? CFindingTally::kKeepAll
                                                   : options.nHtmlRows);
  std::string strError;
  CReportFile output;
  if (!output.Open(options.strOutput, &strError))
    return Fail(EXIT_IO, strError);
  if (bJson) WriteCheckJsonFiles(report, output.Stream());
  report.stFindings = CFindingTally(nKept);
  auto write = [&](const Finding& finding) {
    report.stFindings.Add(finding);
    if (bJson) WriteFindingJson(finding, output.Stream());
  };
  // The findings kept in order of list and line; each list's comparison,
  // run again, puts its own in their places (at the same line after those
  // kept, which were made before it).
  const std::vector<Finding>& vecKept = report.vecFindings;
  size_t iNext = 0;
  for (int i = 0; i < kListCount; ++i) {
    auto before = [&](int iLine) {
      while (iNext < vecKept.size() && vecKept[iNext].eList == i &&
             vecKept[iNext].iLine < iLine)
        write(vecKept[iNext++]);
    };
    const CompareStream* pStream =
        pStreams == nullptr ? nullptr : &pStreams->lists[i];
    if (pStream != nullptr && pStream->bRan && !pStream->bFolded) {
      CStreamWriter writer(*pStream, report.stPolicy, [&](const Finding& f) {
        before(f.iLine);
        write(f);
      });
      pStream->fnCompare(&writer);
    }
    while (iNext < vecKept.size() && vecKept[iNext].eList == i)
      write(vecKept[iNext++]);
  }
  std::vector<Finding>().swap(report.vecFindings);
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
  report.stPolicy = settings.stPolicy;
  SetTradingDate(options, &config, &report);
  const bool bEnabled = config.GetConfigInt(kEnableSection, kEnableKey, 0) != 0;

  bool bSettled = true;
  if (options.dSettle > 0)
    bSettled =
        SettleFiles(day, options.dSettle, options.dWait, &report.vecFindings);

  // The files are read as the host reads them before the module's pass.
  ListReading readings[kListCount];
  for (int i = 0; i < kListCount; ++i) {
    ListReport& list = report.lists[i];
    static_cast<DayList&>(list) = day.lists[i];
    if (!list.bConfigured) continue;
    ReadList(static_cast<ListKind>(i), &list, &readings[i]);
    list.stFile = readings[i].stFile;
    std::string().swap(list.stFile.strBytes);  // its capacity too
    // The pass's timer calls follow the files as read, not as first seen.
    day.lists[i].stFile = list.stFile;
  }

  if (!bSettled) {
    // Files still being written are not judged, nor handed to the module.
    JudgeDay(settings, nullptr, &report);
    return WriteCheck(options, nullptr, &report);
  }
  iCode = PassDay(options.strModule, &config, &day, &strError);
  if (iCode != EXIT_DONE) return Fail(iCode, strError);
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
  if (!options.strAgainst.empty()) {
    iCode = JudgeAgainst(options, settings, day.stPass, &report, &strError);
    if (iCode != EXIT_DONE) return Fail(iCode, strError);
  }
  JudgeDay(settings, &streams, &report);
  return WriteCheck(options, &streams, &report);
}
