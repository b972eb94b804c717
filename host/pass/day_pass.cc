#include "host/pass/day_pass.h"

#include <filesystem>

#include "host/day_files/ini_config.h"
#include "host/pass/exit_codes.h"

int RunDayPass(const std::string& strModule, const std::string& strConfig,
               const Day& day, DayPass* pDay, std::string* pError) {
  CIniConfig config;
  if (!config.Load(strConfig, pError)) return EXIT_CONFIG;
  std::error_code ec;
  const std::filesystem::path absolute =
      std::filesystem::absolute(strConfig, ec);
  pDay->strConfig = ec ? strConfig : absolute.string();
  pDay->strDate = DayText(day);

  uint64_t nBytes = 0;
  for (int i = 0; i < kListCount; ++i) {
    const ListFact& fact = ListFactOf(static_cast<ListKind>(i));
    DayList& list = pDay->lists[i];
    const char* pValue = config.GetConfigString(kFileSection, fact.pKey, "");
    list.bConfigured = pValue != nullptr && pValue[0] != 0;
    if (!list.bConfigured) continue;
    config.GetWritten(kFileSection, fact.pKey, &list.strConfigured);
    list.strResolved = ResolveDateTemplates(pValue, day);
    config.SetValue(kFileSection, fact.pKey, list.strResolved);
    list.stFile = StatFileFacts(list.strResolved);
    nBytes += list.stFile.nSize;
  }

  // Every record the module sends takes at least one byte of its file and
  // one timer call: a pass that has not ended by then never will.
  const uint64_t nMaxTicks = nBytes + 64;
  PassResult& pass = pDay->stPass;
  const int iPass = RunModulePass(strModule, &config, nMaxTicks, &pass, pError);
  if (iPass != EXIT_DONE) return iPass;
  pDay->vecNotes = config.TakeNotes();
  if (!pass.bComplete)
    pDay->vecNotes.push_back("the pass did not end within " +
                             std::to_string(nMaxTicks) + " timer calls");
  if (pass.nUnexpected > 0)
    pDay->vecNotes.push_back(std::to_string(pass.nUnexpected) +
                             " messages were not records of the three lists");
  for (const std::string& strFailure : pass.vecFailures)
    pDay->vecNotes.push_back("the module logged: " + strFailure);
  return EXIT_DONE;
}
