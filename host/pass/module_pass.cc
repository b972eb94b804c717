/*
 * Drives the module through one pass and collects what it sends and logs through two callbacks.
 * RunModulePass points g_pPass at the caller's result, registers the callbacks, then calls
 * InitHQScan, the timer loop and ReleaseHQScan. While these run, OnSend files decoded records by
 * list and OnLog tallies lines. The shared pointer means that one pass can be under way at a time.
 */
#include "host/pass/module_pass.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <thread>

#include "host/pass/exit_codes.h"
#include "host/pass/host_module.h"
#include "host/pass/timer_loop.h"
#include "host/records/shown_text.h"
#include "member_feed/held_back_line.h"
#include "platform/platform.h"
#include "roster_feed/roster_quiet.h"
#include "stand_ins/korvex/decoder.h"

namespace {

// Limits the different lines kept: a 21st different one is left out of vecFailures, though it
// still counts in mapLogLines, and repeats of the 20 kept go on being counted.
const size_t kFailuresKept = 20;

// The callbacks are plain functions: they reach the pass under way here.
PassResult* g_pPass = nullptr;

int TAVRINK_CALL OnSend(const char* buffer, int length, int, int, int) {
  if (g_pPass == nullptr) return 0;
  korvex::DecodedMessage message;
  std::string strError;
  // A negative length becomes 0; cast directly it would turn into a huge size_t.
  const size_t nLength = length > 0 ? static_cast<size_t>(length) : 0;
  const ListFact* pList = nullptr;
  if (buffer != nullptr &&
      korvex::DecodeMessage(buffer, nLength, &message, &strError) &&
      message.bHasPack)
    pList = ListFactOfFunction(message.iFunctionNo);
  const std::vector<korvex::PackField>* pFields =
      pList != nullptr ? &message.stPack.vecFields : nullptr;
  // The size is compared before the names, so the loop cannot index past the message's fields.
  // Names must match in the list's own order: the right fields in another order count as
  // unexpected.
  bool bExpected = pFields != nullptr &&
                   pFields->size() == static_cast<size_t>(pList->nFields);
  for (int i = 0; bExpected && i < pList->nFields; ++i)
    bExpected = (*pFields)[i].strName == pList->pFields[i].pName;
  if (!bExpected) {
    ++g_pPass->nUnexpected;
    return 0;
  }
  SentRecord record;
  for (const korvex::PackField& field : message.stPack.vecFields)
    record.push_back(field.strValue);
  g_pPass->vecSent[pList->eKind].push_back(std::move(record));
  return 0;
}

int TAVRINK_CALL OnLog(const char* text, int level, int) {
  if (g_pPass == nullptr) return 0;
  ++g_pPass->mapLogLines[level];
  if (level < 8) return 0;
  const std::string strLine = ShowGbk(text != nullptr ? text : "").strUtf8;
  // Tested before the search for duplicates, so the flag is set even when vecFailures is already
  // full.
  if (strLine.find(kHeldBackLine) != std::string::npos)
    g_pPass->bHeldBack = true;
  for (auto& stFailure : g_pPass->vecFailures) {
    if (stFailure.first != strLine) continue;
    ++stFailure.second;
    return 0;
  }
  if (g_pPass->vecFailures.size() < kFailuresKept)
    g_pPass->vecFailures.emplace_back(strLine, 1);
  return 0;
}

// Sleeps until kRosterQuietMillis have passed since nLoadedAt on the
// module's own clock, the monotonic one of this process.
void WaitQuietTime(int64_t nLoadedAt, PassResult* pResult) {
  const int64_t nFrom = PlatformMonotonicMillis();
  // The clock is read again after each sleep, since a sleep may run long. With 120 ms left and
  // exact sleeps, it sleeps 50, 50 and 20 ms. If the time has already passed the loop does not
  // run, and the wait is still recorded, at about 0 ms.
  for (int64_t nNow = nFrom; nNow - nLoadedAt < kRosterQuietMillis;
       nNow = PlatformMonotonicMillis())
    std::this_thread::sleep_for(std::chrono::milliseconds(
        std::min<int64_t>(50, kRosterQuietMillis - (nNow - nLoadedAt))));
  pResult->bQuietWait = true;
  pResult->nQuietWaitMillis = PlatformMonotonicMillis() - nFrom;
}

}  // namespace

int RunModulePass(const std::string& strModule, IHostConfig* pConfig,
                  uint64_t nMaxTicks, uint64_t nQuietTick, PassResult* pResult,
                  std::string* pError) {
  CHostModule module;
  const int iLoad = module.Load(strModule, pError);
  if (iLoad != EXIT_DONE) return iLoad;
  g_pPass = pResult;
  module.CallbackRegister(1, reinterpret_cast<void*>(&OnSend));
  module.CallbackRegister(2, reinterpret_cast<void*>(&OnLog));
  // An exception must not take the program down with the pass: it is what
  // check reports.
  TimerPacing pacing;
  pacing.nMaxTicks = nMaxTicks;
  TimerRun timer;
  // Moved on before each export is called, so that the handlers below can name the one that threw.
  const char* pExport = "InitHQScan";
  try {
    pResult->iInitResult = module.InitHQScan(0, 0, 0, pConfig);
    pExport = "TimeCall";
    // The loading call is the first: the module's quiet time runs from its
    // return.
    int64_t nLoadedAt = 0;
    // Both lambdas share nLoadedAt by reference: the one after the call sets it once the first
    // call is counted, and this one reads it no sooner than before call 2.
    pacing.fnBeforeCall = [&](uint64_t nTick) {
      if (nQuietTick >= 2 && nTick == nQuietTick)
        WaitQuietTime(nLoadedAt, pResult);
    };
    if (nMaxTicks > 0)
      RunTimer(&module, pacing, &timer, [&](int) {
        if (timer.nTicks == 1) nLoadedAt = PlatformMonotonicMillis();
      });
    pExport = "ReleaseHQScan";
    // An exception from InitHQScan or the timer loop jumps past this call.
    module.ReleaseHQScan();
  } catch (const std::exception& e) {
    pResult->strException = std::string(pExport) + " threw: " + e.what();
  } catch (...) {
    pResult->strException = std::string(pExport) + " threw an exception";
  }
  // The timer is declared outside the try, so the calls and passes counted before an exception are
  // still reported, and the function returns EXIT_DONE with strException set.
  pResult->nTicks = timer.nTicks;
  pResult->bComplete = timer.nPasses > 0;
  // Cleared before the return destroys the module: a callback made during unloading then finds no
  // pass and returns 0.
  g_pPass = nullptr;
  return EXIT_DONE;
}
