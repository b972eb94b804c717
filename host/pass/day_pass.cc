#include "host/pass/day_pass.h"

#include <cstdio>

#include "host/day_files/file_paths.h"
#include "host/day_files/roster_reading.h"
#include "host/pass/exit_codes.h"
#include "platform/platform.h"
#include "roster_feed/roster_quiet.h"

void ResolveDayLists(CIniConfig* pConfig, const Day& day,
                     DayList lists[kListCount]) {
  for (int i = 0; i < kListCount; ++i) {
    const ListFact& fact = ListFactOf(static_cast<ListKind>(i));
    DayList& list = lists[i];
    const char* pValue = pConfig->GetConfigString(kFileSection, fact.pKey, "");
    list.bConfigured = pValue != nullptr && pValue[0] != 0;
    if (!list.bConfigured) continue;
    pConfig->GetWritten(kFileSection, fact.pKey, &list.strConfigured);
    list.strResolved = ResolveDateTemplates(pValue, day);
    // Judged by comparing the texts, so a path that resolves to itself counts as having no
    // template.
    list.bTemplated = list.strResolved != pValue;
  }
}

int OpenDay(const std::string& strConfig, const Day& day, CIniConfig* pConfig,
            DayPass* pDay, std::string* pError) {
  if (!pConfig->Load(strConfig, pError)) return EXIT_CONFIG;
  pDay->strConfig = AbsolutePathOf(strConfig);
  pDay->strDate = DayText(day);
  ResolveDayLists(pConfig, day, pDay->lists);
  for (int i = 0; i < kListCount; ++i) {
    DayList& list = pDay->lists[i];
    if (!list.bConfigured) continue;
    // Replaces the path in the loaded configuration only after ResolveDayLists has kept the
    // written form in strConfigured. Without this the pass would be given the unresolved path.
    pConfig->SetValue(kFileSection, ListFactOf(static_cast<ListKind>(i)).pKey,
                      list.strResolved);
    list.stFile = StatFileFacts(list.strResolved);
  }
  return EXIT_DONE;
}

namespace {

// The first timer call that can reach a roster's open last line, 0 for
// none: each call takes at most one line of one list, and the first one
// loads the files, so a list's n-th record is reached no sooner than by
// call n. The wait can come no sooner than before the second call: a line
// that the loading call itself reaches goes out in the module's next pass.
uint64_t QuietTickOf(const DayList lists[kListCount]) {
  uint64_t nTick = 0;
  for (int i = 0; i < kListCount; ++i) {
    const uint64_t nLine = lists[i].nOpenLastLine;
    if (!lists[i].bConfigured || nLine == 0) continue;
    const uint64_t nAt = nLine < 2 ? 2 : nLine;
    if (nTick == 0 || nAt < nTick) nTick = nAt;
  }
  return nTick;
}

std::string QuietWaitNote(const PassResult& pass) {
  char szText[320];
  snprintf(szText, sizeof(szText),
           "the pass waited %.1f s before the timer call that can reach a "
           "last line without a line end: the module sends such a line once "
           "its file has kept its size and time for %.0f s since it was "
           "loaded (a fixed wait, not the module's work)",
           static_cast<double>(pass.nQuietWaitMillis) / 1000.0,
           static_cast<double>(kRosterQuietMillis) / 1000.0);
  return szText;
}

}  // namespace

int PassDay(const std::string& strModule, CIniConfig* pConfig, DayPass* pDay,
            std::string* pError) {
  uint64_t nBytes = 0;
  for (const DayList& list : pDay->lists) nBytes += list.stFile.nSize;
  // Every record the module sends takes at least one byte of its file and
  // one timer call: a pass that has not ended by then never will.
  const uint64_t nMaxTicks = nBytes + 64;
  pDay->nMaxTicks = nMaxTicks;
  PassResult& pass = pDay->stPass;
  const int iPass = RunModulePass(strModule, pConfig, nMaxTicks,
                                  QuietTickOf(pDay->lists), &pass, pError);
  if (iPass != EXIT_DONE) return iPass;
  pDay->vecNotes = pConfig->TakeNotes();
  if (!pass.bComplete)
    pDay->vecNotes.push_back("the pass did not end within " +
                             std::to_string(nMaxTicks) + " timer calls");
  if (pass.nUnexpected > 0)
    pDay->vecNotes.push_back(std::to_string(pass.nUnexpected) +
                             " messages were not records of the three lists");
  if (!pass.strException.empty()) pDay->vecNotes.push_back(pass.strException);
  if (pass.bQuietWait) pDay->vecNotes.push_back(QuietWaitNote(pass));
  // The same line logged at every pass or record is one note with its
  // count.
  for (const auto& stFailure : pass.vecFailures)
    pDay->vecNotes.push_back(
        "the module logged: " + stFailure.first +
        (stFailure.second > 1
             ? " (" + std::to_string(stFailure.second) + " times)"
             : std::string()));
  return EXIT_DONE;
}

int RunDayPass(const std::string& strModule, const std::string& strConfig,
               const Day& day, DayPass* pDay, std::string* pError) {
  CIniConfig config;
  const int iOpen = OpenDay(strConfig, day, &config, pDay, pError);
  if (iOpen != EXIT_DONE) return iOpen;
  for (int i = 0; i < kListCount; ++i)
    if (i != LIST_MEMBER && pDay->lists[i].bConfigured)
      pDay->lists[i].nOpenLastLine =
          OpenLastLineOfFile(pDay->lists[i].strResolved);
  return PassDay(strModule, &config, pDay, pError);
}

// Appends to what is there; for a DayPass's own vecNotes it has to run after PassDay, which
// replaces them.
void NoteCodePage(std::vector<std::string>* pNotes) {
  if (PlatformAnsiCodePage() != 936)
    pNotes->push_back(
        "this machine's ANSI code page is " +
        std::to_string(PlatformAnsiCodePage()) +
        ", not 936 (GBK) as on the production host: names are converted as "
        "a host on this machine would convert them, not as production's "
        "(here every Chinese name goes out as '?'); check on a machine at "
        "code page 936 for the names production sends");
}
