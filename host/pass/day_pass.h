// One day of a configuration through the module: the INI file read, its
// paths' date templates resolved for the day (the module is handed the
// resolved paths), the files looked at, and one pass of the module. What
// check judges, and diff compares one such day against another.
#ifndef TAVRINK_HOST_PASS_DAY_PASS_H_
#define TAVRINK_HOST_PASS_DAY_PASS_H_

#include <string>
#include <vector>

#include "host/day_files/day_paths.h"
#include "host/day_files/file_facts.h"
#include "host/day_files/ini_config.h"
#include "host/pass/module_pass.h"
#include "host/records/list_facts.h"

struct DayList {
  bool bConfigured = false;
  std::string strConfigured;  // the path as the configuration writes it
  std::string strResolved;    // the path the module got
  bool bTemplated = false;    // its date templates changed the path
  FileFacts stFile;           // size and time; no bytes
  // A roster's records when the program's own reading found its last one
  // without a line end, 0 otherwise: the pass then waits for the module's
  // quiet time before the first call that can reach that line.
  uint64_t nOpenLastLine = 0;
};

struct DayPass {
  std::string strConfig;  // absolute path of the configuration
  std::string strDate;    // YYYYMMDD
  DayList lists[kListCount];
  PassResult stPass;
  uint64_t nMaxTicks = 0;  // the timer calls the pass was given
  // Remarks on the configuration, a pass that did not end, messages of no
  // list, the module's level-8 lines: UTF-8, for the report.
  std::vector<std::string> vecNotes;
};

// The lists' paths in config, resolved for day; the files are not looked
// at.
void ResolveDayLists(CIniConfig* pConfig, const Day& day,
                     DayList lists[kListCount]);

// The first step of a day: reads the configuration at strConfig into
// *pConfig, resolves its lists' paths for day (and hands the module those)
// and looks at their files. Returns EXIT_DONE, or the exit code of a
// configuration that cannot be read, with the reason in *pError.
int OpenDay(const std::string& strConfig, const Day& day, CIniConfig* pConfig,
            DayPass* pDay, std::string* pError);

// The second: one pass of the module at strModule with the opened day's
// configuration (waiting for the module's quiet time as the lists'
// nOpenLastLine ask), and the notes it gives. Returns EXIT_DONE, or the exit
// code of a module that cannot be loaded, with the reason in *pError.
int PassDay(const std::string& strModule, CIniConfig* pConfig, DayPass* pDay,
            std::string* pError);

// Both steps, each roster's nOpenLastLine from a reading of its file
// between them.
int RunDayPass(const std::string& strModule, const std::string& strConfig,
               const Day& day, DayPass* pDay, std::string* pError);

// The note that this machine's ANSI code page is not GBK's, when it is not.
void NoteCodePage(std::vector<std::string>* pNotes);

#endif  // TAVRINK_HOST_PASS_DAY_PASS_H_
