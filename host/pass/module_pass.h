// One pass of the module through its exports, as run makes it: callbacks
// registered, InitHQScan with the configuration, TimeCall until it ends a
// pass, ReleaseHQScan. Keeps what the module sent, decoded, by list, and
// counts what it logged: what the back end gets of a day's files.
#ifndef TAVRINK_HOST_PASS_MODULE_PASS_H_
#define TAVRINK_HOST_PASS_MODULE_PASS_H_

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "host/records/list_facts.h"
#include "host/records/sent_records.h"
#include "host_link/host_api.h"

struct PassResult {
  SentList vecSent[kListCount];
  uint64_t nTicks = 0;
  bool bComplete = false;  // a TimeCall ended the pass
  // Messages that could not be decoded, or whose function or fields are
  // none of the lists'.
  uint64_t nUnexpected = 0;
  std::map<int, uint64_t> mapLogLines;  // by level
  bool bHeldBack = false;  // the member list was held back by its date
  // The level-8 lines, UTF-8: the first few different ones, each with how
  // often it came.
  std::vector<std::pair<std::string, uint64_t>> vecFailures;
  int iInitResult = 0;
  // An exception that left an export: "TimeCall threw: ...". The pass ends
  // there.
  std::string strException;
  // The pass waited for the module's quiet time (see RunModulePass), and
  // for how long: a fixed wait, not the module's work.
  bool bQuietWait = false;
  int64_t nQuietWaitMillis = 0;
};

// Loads the module at strModule and makes one pass with pConfig, giving up
// after nMaxTicks timer calls. Returns EXIT_DONE, or the exit code of a
// module that cannot be loaded or lacks exports, with the reason in
// *pError.
//
// A roster's last line without a line end is held by the module until its
// file has kept its stamp for kRosterQuietMillis since the loading call
// (the first timer call), and sent by the first call that reaches it after
// that. When nQuietTick is 2 or more, the call numbered nQuietTick (from 1)
// is made only once that time has passed since the first call returned, so
// that a line the module reaches in it or later is one it may send: the
// caller gives the first call that can reach such a line. 0 for none.
int RunModulePass(const std::string& strModule, IHostConfig* pConfig,
                  uint64_t nMaxTicks, uint64_t nQuietTick, PassResult* pResult,
                  std::string* pError);

#endif  // TAVRINK_HOST_PASS_MODULE_PASS_H_
