// One timer step against the packer and message work it cannot avoid. Loads
// the module (tavrink.so) as the host program does, with lists of 100, 1,000
// and 10,000 records per feed, and measures in this one run, the two kinds
// alternating round by round:
//   - whole passes of TimeCall through the module's export, with a send
//     callback that only counts: one feed configured at a time (member
//     steps, investor steps, trader steps) and all three (a mixed pass);
//   - the same records packed and wrapped by this program on the same
//     stand-in messaging library: OpenPack, DeclareField and PutString per
//     field, ClosePack, GetPackSize and GetPackBuf, BeginMessage,
//     GetFieldByTag and PutBytes, GetESBBuffer, and the same callback.
// Before timing, a whole pass must send every record once, and the
// reference's messages must be byte for byte those the module sent. The
// rows: the time per record of each and their ratio, then that ratio at the
// largest list against the smallest (goal: at most 1.5), and the peak heap
// of the day's load of all three files against their size. Counters show
// what the module adds to each record, the operator new calls per record of
// each, what the day's load keeps, and how much the heap grew over the
// timed steps (nothing, when a step keeps nothing); "TimeCall, no feed"
// times a timer call without any feed.
//
// Usage: tavrink_step_bench [--dir D] [--module PATH]
//                           [Google Benchmark's options]
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "host/pass/host_module.h"
#include "host_link/host_api.h"
#include "host_link/messaging.h"
#include "host_link/wire.h"
#include "stand_ins/korvex/decoder.h"

namespace {

using namespace tavrink_bench;

const int kRounds = 31;  // side-by-side rounds per size and feed
// Records a round: short rounds, many of them, so that a burst of other
// load on the machine strikes few.
const long kRoundRecords = 20000;
// A step does a constant amount of work; a step whose own work grew with
// the list would show a factor near 100 from 100 to 10,000 records. What
// moves the factor is the memory hierarchy alone: at 10,000 members the
// records outgrow the core's cache, and other programs that share the
// last-level cache make those misses dearer (up to 1.3 on a busy machine).
const double kGrowthGoal = 1.5;

// ---- The host side ----------------------------------------------------------

long g_nSent = 0;
long g_nLogs = 0;
std::vector<std::string>* g_pCapture = nullptr;

// The send callback of module and reference alike: it counts, and keeps
// the messages while g_pCapture is set.
int TAVRINK_CALL Send(const char* buffer, int length, int, int, int) {
  ++g_nSent;
  if (g_pCapture != nullptr)
    g_pCapture->push_back(std::string(buffer, static_cast<size_t>(length)));
  return 0;
}

int TAVRINK_CALL CountLog(const char*, int, int) {
  ++g_nLogs;
  return 0;
}

// The host's configuration: the paths of the feeds measured, the market
// enabled, everything else at its default (the trading-date check off). A
// few string comparisons per lookup, so that the host's side takes little
// of what is measured.
class StepConfig : public IHostConfig {
 public:
  StepConfig(const std::string& strMember, const std::string& strInvestor,
             const std::string& strTrader)
      : m_strMember(strMember),
        m_strInvestor(strInvestor),
        m_strTrader(strTrader) {}
  const char* TAVRINK_METHOD GetConfigString(const char* section,
                                             const char* key,
                                             const char* pDefault) override {
    if (strcmp(section, kFileSection) != 0) return pDefault;
    const std::string* pValue = nullptr;
    if (strcmp(key, kMemberFileKey) == 0) pValue = &m_strMember;
    if (strcmp(key, kInvestorFileKey) == 0) pValue = &m_strInvestor;
    if (strcmp(key, kTraderFileKey) == 0) pValue = &m_strTrader;
    if (pValue == nullptr || pValue->empty()) return pDefault;
    return pValue->c_str();
  }
  int TAVRINK_METHOD GetConfigInt(const char* section, const char* key,
                                  int iDefault) override {
    if (strcmp(section, kEnableSection) == 0 && strcmp(key, kEnableKey) == 0)
      return 1;
    return iDefault;
  }

 private:
  std::string m_strMember, m_strInvestor, m_strTrader;
};

std::string g_strModule = TAVRINK_MODULE_PATH;
CHostModule g_module;

// The module, loaded at its first use.
const CHostModule& Module() {
  if (g_module.TimeCall == nullptr) {
    std::string strError = "the module did not load";
    if (g_module.Load(g_strModule, &strError) != 0) Fail(strError);
    g_module.CallbackRegister(CALLBACK_TYPE_LOG,
                              reinterpret_cast<void*>(&CountLog));
    g_module.CallbackRegister(CALLBACK_TYPE_SEND,
                              reinterpret_cast<void*>(&Send));
  }
  return g_module;
}

// ---- The reference: packer and message work alone ---------------------------

// One record as the module sent it: function number, fields as declared
// and filled, and the message bytes.
struct RefRecord {
  int iFunctionNo;
  std::vector<korvex::PackField> vecFields;
  std::string strMessage;
};

class CReference {
 public:
  CReference() : m_pPacker(NewPacker(33)), m_pMessage(NewESBMessage(0)) {
    if (m_pPacker == nullptr || m_pMessage == nullptr)
      Fail("the stand-in library made no packer or message");
    m_pPacker->AddReference();
    m_pMessage->AddReference();
  }
  ~CReference() {
    void* pBuf = m_pPacker->GetPackBuf();
    if (pBuf != nullptr) m_pPacker->FreePackBuf(pBuf);
    m_pPacker->ReleaseReference();
    m_pMessage->ReleaseReference();
  }
  CReference(const CReference&) = delete;
  CReference& operator=(const CReference&) = delete;

  // Packs, wraps and hands over one record, the library calls in the
  // module's order; false when the library refused.
  bool Send(const RefRecord& record, PFN_SEND_CALLBACK pSend) {
    m_pPacker->OpenPack();
    for (const korvex::PackField& field : record.vecFields)
      m_pPacker->DeclareField(field.strName.c_str(), field.cType, field.iWidth,
                              field.iScale);
    for (const korvex::PackField& field : record.vecFields)
      m_pPacker->PutString(field.strValue.c_str());
    m_pPacker->ClosePack();
    const int nPack = m_pPacker->GetPackSize();
    void* pPack = m_pPacker->GetPackBuf();
    if (nPack <= 0 || pPack == nullptr) return false;
    m_pMessage->BeginMessage(0, record.iFunctionNo);
    ESBMessageField* pField = m_pMessage->GetFieldByTag(8);
    if (pField == nullptr || pField->PutBytes(pPack, nPack) < 0) return false;
    int nLength = 0;
    void* pBuffer = m_pMessage->GetESBBuffer(&nLength);
    if (nLength <= 0 || pBuffer == nullptr) return false;
    pSend(static_cast<const char*>(pBuffer), nLength, 0, 0, 1);
    return true;
  }

 private:
  IF2PackerV2* m_pPacker;
  ESBMessage* m_pMessage;
};

// ---- One scenario, made ready -----------------------------------------------

struct Scenario {
  const char* pName;
  bool bMember, bInvestor, bTrader;
};

const Scenario kScenarios[] = {{"TimeCall, member step", true, false, false},
                               {"TimeCall, investor step", false, true, false},
                               {"TimeCall, trader step", false, false, true},
                               {"TimeCall, mixed pass", true, true, true}};
const Scenario& kMixed = kScenarios[3];

// The day's three files of one size, made anew when the size changes.
struct DayFiles {
  int nRecords = 0;
  std::string strMember = TempPath("members.xml");
  std::string strInvestor = TempPath("investors.tsv");
  std::string strTrader = TempPath("traders.tsv");
  size_t nMember = 0, nInvestor = 0, nTrader = 0;
  ~DayFiles() {
    remove(strMember.c_str());
    remove(strInvestor.c_str());
    remove(strTrader.c_str());
  }
};

const DayFiles& FilesFor(int nRecords) {
  static DayFiles files;
  if (files.nRecords != nRecords) {
    files.nMember = WriteMemberFile(files.strMember, nRecords);
    files.nInvestor = WriteInvestorFile(files.strInvestor, nRecords, false);
    files.nTrader = WriteTraderFile(files.strTrader, nRecords);
    files.nRecords = nRecords;
  }
  return files;
}

// Runs nPasses whole passes: TimeCall until it reports the pass through.
// The calls made; a pass must end within nCallLimit calls.
long RunPasses(long nPasses, long nCallLimit) {
  long nCalls = 0;
  for (long p = 0; p < nPasses; ++p) {
    long nPassCalls = 0;
    do {
      if (++nPassCalls > nCallLimit) Fail("a pass does not end");
    } while (g_module.TimeCall(0) != 1);
    nCalls += nPassCalls;
  }
  return nCalls;
}

// A scenario configured on the module at one size, its files loaded by the
// first timer call, and the reference's records taken from a whole pass,
// checked before any timing. Kept across the repetitions of one benchmark.
struct Prepared {
  Prepared(const Scenario& scenario, const DayFiles& files)
      : pScenario(&scenario),
        nRecords(files.nRecords),
        config(scenario.bMember ? files.strMember : "",
               scenario.bInvestor ? files.strInvestor : "",
               scenario.bTrader ? files.strTrader : "") {}
  const Scenario* pScenario;
  int nRecords;
  StepConfig config;
  CReference reference;
  std::vector<RefRecord> vecRecords;
  long nCallsPerPass = 0, nCallLimit = 0, nPasses = 0;
  size_t nLoadPeak = 0, nHeld = 0, nFiles = 0;
  bool bWarm = false;  // an untimed round of each made
};
std::unique_ptr<Prepared> g_pPrepared;

// A whole pass recorded: it must send every record of the files once,
// without a log line, and the reference's messages must be the module's,
// byte for byte.
void RecordPass(Prepared* p, long nExpected) {
  const std::string strName = p->pScenario->pName;
  std::vector<std::string> vecCaptured, vecRefCaptured;
  vecCaptured.reserve(static_cast<size_t>(nExpected));
  g_pCapture = &vecCaptured;
  const long nLogs = g_nLogs;
  p->nCallsPerPass = RunPasses(1, p->nCallLimit);
  if (static_cast<long>(vecCaptured.size()) != nExpected)
    Fail(strName + ": a pass sent " + std::to_string(vecCaptured.size()) +
         " records, not " + std::to_string(nExpected));
  if (g_nLogs != nLogs) Fail(strName + ": the module logged while stepping");
  for (const std::string& strMessage : vecCaptured) {
    korvex::DecodedMessage message;
    std::string strError;
    if (!korvex::DecodeMessage(strMessage.data(), strMessage.size(), &message,
                               &strError) ||
        !message.bHasPack)
      Fail(strName + ": undecodable message: " + strError);
    p->vecRecords.push_back(
        {message.iFunctionNo, message.stPack.vecFields, strMessage});
  }
  g_pCapture = &vecRefCaptured;
  for (const RefRecord& record : p->vecRecords)
    if (!p->reference.Send(record, &Send)) Fail("the reference failed to send");
  g_pCapture = nullptr;
  for (size_t i = 0; i < p->vecRecords.size(); ++i)
    if (vecRefCaptured[i] != p->vecRecords[i].strMessage)
      Fail(strName + ": reference message " + std::to_string(i) +
           " differs from the module's");
}

Prepared& PrepareFor(const benchmark::State& state, const Scenario& scenario) {
  const int nRecords = static_cast<int>(state.range(0));
  if (g_pPrepared && g_pPrepared->pScenario == &scenario &&
      g_pPrepared->nRecords == nRecords)
    return *g_pPrepared;
  const CHostModule& module = Module();
  const DayFiles& files = FilesFor(nRecords);
  module.ReleaseHQScan();
  g_pPrepared.reset();
  g_pPrepared = std::make_unique<Prepared>(scenario, files);
  Prepared* p = g_pPrepared.get();
  p->nFiles = (scenario.bMember ? files.nMember : 0) +
              (scenario.bInvestor ? files.nInvestor : 0) +
              (scenario.bTrader ? files.nTrader : 0);
  const long nExpected =
      static_cast<long>(nRecords) *
      (scenario.bMember + scenario.bInvestor + scenario.bTrader);
  p->nCallLimit = 4 * nExpected + 16;
  p->nPasses = (kRoundRecords + nExpected - 1) / nExpected;

  // The first timer call loads the files: its heap peak and what it
  // keeps, above what was held before it.
  module.InitHQScan(0, 0, 0, &p->config);
  const size_t nBase = HeapLive();
  ResetHeapPeak();
  const bool bPassDone = module.TimeCall(0) == 1;
  p->nLoadPeak = HeapPeak() - nBase;
  p->nHeld = HeapLive() - nBase;
  if (!bPassDone) RunPasses(1, p->nCallLimit);  // ends that pass
  RecordPass(p, nExpected);
  return *p;
}

// ---- The benchmarks ---------------------------------------------------------

// Rounds of whole passes through the module against the same records
// through the reference.
void BM_Step(benchmark::State& state, const Scenario* pScenario) {
  Prepared& prepared = PrepareFor(state, *pScenario);
  const long nPerRound =
      prepared.nPasses * static_cast<long>(prepared.vecRecords.size());
  size_t nModuleNews = 0, nRefNews = 0;
  long long nGrowth = 0;
  auto moduleRound = [&]() -> double {
    const long nSent = g_nSent, nLogs = g_nLogs;
    const size_t nNews = HeapNewCalls(), nLive = HeapLive();
    const Clock::time_point t0 = Clock::now();
    RunPasses(prepared.nPasses, prepared.nCallLimit);
    const double d = std::chrono::duration<double>(Clock::now() - t0).count();
    nModuleNews += HeapNewCalls() - nNews;
    nGrowth +=
        static_cast<long long>(HeapLive()) - static_cast<long long>(nLive);
    return g_nSent - nSent == nPerRound && g_nLogs == nLogs ? d : -1;
  };
  auto referenceRound = [&]() -> double {
    const long nSent = g_nSent;
    const size_t nNews = HeapNewCalls();
    const Clock::time_point t0 = Clock::now();
    for (long i = 0; i < prepared.nPasses; ++i)
      for (const RefRecord& record : prepared.vecRecords)
        prepared.reference.Send(record, &Send);
    const double d = std::chrono::duration<double>(Clock::now() - t0).count();
    nRefNews += HeapNewCalls() - nNews;
    return g_nSent - nSent == nPerRound ? d : -1;
  };
  // An untimed round of each first: the processor and the allocator warm
  // up, most of all in the first measurement of a run.
  if (!prepared.bWarm && (moduleRound() < 0 || referenceRound() < 0))
    Fail("a warm-up round did not send every record");
  prepared.bWarm = true;
  nModuleNews = nRefNews = 0;
  nGrowth = 0;
  const Seconds s = TimeSideBySide(state, moduleRound, referenceRound);
  const double dRecords = static_cast<double>(nPerRound) * state.iterations();
  const double dNs = 1e9 / nPerRound;
  state.counters["calls a pass"] = prepared.nCallsPerPass;
  state.counters["module adds ns"] = (s.dMeasured - s.dAgainst) * dNs;
  state.counters["new calls a record"] = nModuleNews / dRecords;
  state.counters["reference new calls a record"] = nRefNews / dRecords;
  state.counters["heap growth stepping"] = static_cast<double>(nGrowth);
  SetRow(state, "TimeCall", s.dMeasured * dNs, "packer and message",
         s.dAgainst * dNs, kNsRecord, 0, kGrowthGoal);
}

// The first timer call of the mixed pass, which loads all three files.
void BM_DayLoad(benchmark::State& state) {
  const Prepared& prepared = PrepareFor(state, kMixed);
  for (auto _ : state) {
  }
  state.counters["held / files"] =
      static_cast<double>(prepared.nHeld) / prepared.nFiles;
  SetRow(state, "peak heap", prepared.nLoadPeak, "files", prepared.nFiles,
         kBytes);
}

// No row: the fixed cost of a timer call. With no feed configured, a call
// is the enable check, the clock and the day's date, and returns 1.
void BM_NoFeed(benchmark::State& state) {
  const CHostModule& module = Module();
  module.ReleaseHQScan();
  g_pPrepared.reset();
  StepConfig config("", "", "");
  module.InitHQScan(0, 0, 0, &config);
  const long nLogs = g_nLogs, nSent = g_nSent;
  for (auto _ : state)
    if (module.TimeCall(0) != 1) Fail("a call without feeds sent a record");
  if (g_nLogs != nLogs || g_nSent != nSent)
    Fail("a call without feeds logged or sent");
  module.ReleaseHQScan();
}

bool TakeOption(const char* pName, const char* pValue) {
  if (strcmp(pName, "--module") != 0) return false;
  g_strModule = pValue;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  for (const Scenario& scenario : kScenarios)
    SideBySide(
        Sizes(benchmark::RegisterBenchmark(scenario.pName, BM_Step, &scenario),
              "records a feed", 100)
            ->Unit(benchmark::kMillisecond),
        kRounds);
  Once(
      Sizes(benchmark::RegisterBenchmark("day's load, three feeds", BM_DayLoad),
            "records a feed", 100));
  benchmark::RegisterBenchmark("TimeCall, no feed", BM_NoFeed);
  const int iExit = RunBenchmarks(argc, argv, &TakeOption);
  if (g_module.ReleaseHQScan != nullptr) g_module.ReleaseHQScan();
  g_pPrepared.reset();
  return iExit;
}
