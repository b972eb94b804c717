// One day of a configuration through the module: the INI file read, its
// paths' date templates resolved for the day (the module is handed the
// resolved paths), the files looked at, and one pass of the module. What
// diff compares, one such day against another.
#ifndef TAVRINK_HOST_PASS_DAY_PASS_H_
#define TAVRINK_HOST_PASS_DAY_PASS_H_

#include <string>
#include <vector>

#include "host/day_files/day_paths.h"
#include "host/day_files/file_facts.h"
#include "host/pass/module_pass.h"
#include "host/records/list_facts.h"

struct DayList {
  bool bConfigured = false;
  std::string strConfigured;  // the path as the configuration writes it
  std::string strResolved;    // the path the module got
  FileFacts stFile;           // size and time; no bytes
};

struct DayPass {
  std::string strConfig;  // absolute path of the configuration
  std::string strDate;    // YYYYMMDD
  DayList lists[kListCount];
  PassResult stPass;
  // Remarks on the configuration, a pass that did not end, messages of no
  // list, the module's level-8 lines: UTF-8, for the report.
  std::vector<std::string> vecNotes;
};

// Makes the day's pass with the module at strModule. Returns EXIT_DONE, or
// the exit code of a configuration that cannot be read or a module that
// cannot be loaded, with the reason in *pError.
int RunDayPass(const std::string& strModule, const std::string& strConfig,
               const Day& day, DayPass* pDay, std::string* pError);

#endif  // TAVRINK_HOST_PASS_DAY_PASS_H_
