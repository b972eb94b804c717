#include "host/pass/day_pass.h"

#include "host/day_files/file_paths.h"
#include "host/pass/exit_codes.h"
#include "platform/platform.h"

bool AnyTemplated(const DayList lists[kListCount]) {
  for (int i = 0; i < kListCount; ++i)
    if (lists[i].bConfigured && lists[i].bTemplated) return true;
  return false;
}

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
    pConfig->SetValue(kFileSection, ListFactOf(static_cast<ListKind>(i)).pKey,
                      list.strResolved);
    list.stFile = StatFileFacts(list.strResolved);
  }
  return EXIT_DONE;
}

int PassDay(const std::string& strModule, CIniConfig* pConfig, DayPass* pDay,
            std::string* pError) {
  uint64_t nBytes = 0;
  for (const DayList& list : pDay->lists) nBytes += list.stFile.nSize;
  // Every record the module sends takes at least one byte of its file and
  // one timer call: a pass that has not ended by then never will.
  const uint64_t nMaxTicks = nBytes + 64;
  pDay->nMaxTicks = nMaxTicks;
  PassResult& pass = pDay->stPass;
  const int iPass = RunModulePass(strModule, pConfig, nMaxTicks, &pass, pError);
  if (iPass != EXIT_DONE) return iPass;
  pDay->vecNotes = pConfig->TakeNotes();
  if (!pass.bComplete)
    pDay->vecNotes.push_back("the pass did not end within " +
                             std::to_string(nMaxTicks) + " timer calls");
  if (pass.nUnexpected > 0)
    pDay->vecNotes.push_back(std::to_string(pass.nUnexpected) +
                             " messages were not records of the three lists");
  if (!pass.strException.empty()) pDay->vecNotes.push_back(pass.strException);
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
  return PassDay(strModule, &config, pDay, pError);
}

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
