// One timer step against the packer and message work it cannot avoid.
// Loads the module (tavrink.so) as the host program does, with lists of 100,
// 1,000 and 10,000 records per feed, and measures in this one run, the two
// kinds alternating round by round:
//   - whole passes of TimeCall through the module's export, with a send
//     callback that only counts: one feed configured at a time (member
//     steps, investor steps, trader steps) and all three (a mixed pass);
//   - the same records packed and wrapped by this program on the same
//     stand-in messaging library: OpenPack, DeclareField and PutString per
//     field, ClosePack, GetPackSize and GetPackBuf, BeginMessage,
//     GetFieldByTag and PutBytes, GetESBBuffer, and the same callback.
// Before timing, the reference's messages are checked to be byte for byte
// those the module sent in a whole pass. It prints, per size and feed, the
// time per record of each with their ratio and difference (what the module
// adds to each record), the operator new calls per record of each, the
// module's peak heap while loading against the size of the files loaded,
// and how much its heap grew over all the timed steps (nothing, when a
// step keeps nothing). Then, from the smallest list to the largest, how
// the step's ratio to the packer work grew (goal: at most 1.5), and the
// fixed cost of a timer call without any feed.
//
// Usage: tavrink_step_bench [--records N] [--rounds R] [--dir D]
//                           [--module PATH] [--summary FILE]
// --records measures that one size; R rounds of each kind (default 31);
// --summary appends the table rows of scripts/bench.sh to FILE.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "host/host_module.h"
#include "host_link/host_api.h"
#include "host_link/messaging.h"
#include "stand_ins/korvex/decoder.h"

namespace {

using namespace tavrink_bench;

// ---- The host side
// ------------------------------------------------------------

long g_nSent = 0;
long g_nLogs = 0;
std::vector<std::string>* g_pCapture = nullptr;

// The send callback of the timed runs, module and reference alike.
int TAVRINK_CALL CountSend(const char*, int, int, int, int) {
  ++g_nSent;
  return 0;
}

// The send callback of the pass that records what the module sends.
int TAVRINK_CALL CaptureSend(const char* buffer, int length, int, int, int) {
  ++g_nSent;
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
  void SetPaths(const std::string& strMember, const std::string& strInvestor,
                const std::string& strTrader) {
    m_strMember = strMember;
    m_strInvestor = strInvestor;
    m_strTrader = strTrader;
  }
  const char* TAVRINK_METHOD GetConfigString(const char* section,
                                             const char* key,
                                             const char* pDefault) override {
    if (strcmp(section, "qarn") != 0) return pDefault;
    const std::string* pValue = nullptr;
    if (strcmp(key, "bondmbrinfo") == 0) pValue = &m_strMember;
    if (strcmp(key, "bondinvestorinfo") == 0) pValue = &m_strInvestor;
    if (strcmp(key, "bondtradeinfo") == 0) pValue = &m_strTrader;
    if (pValue == nullptr || pValue->empty()) return pDefault;
    return pValue->c_str();
  }
  int TAVRINK_METHOD GetConfigInt(const char* section, const char* key,
                                  int iDefault) override {
    if (strcmp(section, "exchange_enable") == 0 &&
        strcmp(key, "tavrink.dll_2_enable") == 0)
      return 1;
    return iDefault;
  }

 private:
  std::string m_strMember, m_strInvestor, m_strTrader;
};

void Fail(const std::string& strWhat) {
  fprintf(stderr, "step bench: %s\n", strWhat.c_str());
  exit(1);
}

// ---- The reference: packer and message work alone -------------------------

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

// ---- One measurement
// ----------------------------------------------------------

struct Scenario {
  const char* pName;
  bool bMember, bInvestor, bTrader;
};

const Scenario kScenarios[] = {{"member step", true, false, false},
                               {"investor step", false, true, false},
                               {"trader step", false, false, true},
                               {"mixed pass", true, true, true}};
const int kScenarioCount = sizeof(kScenarios) / sizeof(kScenarios[0]);

// The day's three files of one size.
struct DayFiles {
  std::string strMember, strInvestor, strTrader;
  size_t nMember, nInvestor, nTrader;
};

struct Result {
  long nCallsPerPass;
  long nRecordsPerPass;
  double dModuleNs, dModuleFastestNs;  // per record
  double dRefNs, dRefFastestNs;
  double dModuleNews, dRefNews;  // operator new calls per record
  size_t nLoadPeak, nHeld, nFiles;
  long long nGrowth;  // heap growth over all timed module rounds
};

// Runs whole passes: TimeCall until it reports the pass complete, nPasses
// times. The number of calls made.
long RunPasses(const CHostModule& module, long nPasses, long nCallLimit) {
  long nCalls = 0;
  for (long p = 0; p < nPasses; ++p) {
    long nPassCalls = 0;
    do {
      ++nPassCalls;
      if (nPassCalls > nCallLimit) Fail("a pass does not end");
    } while (module.TimeCall(0) != 1);
    nCalls += nPassCalls;
  }
  return nCalls;
}

Result Measure(const CHostModule& module, const Scenario& scenario,
               const DayFiles& files, int nRecords, int nRounds) {
  Result result = {};
  StepConfig config;
  config.SetPaths(scenario.bMember ? files.strMember : "",
                  scenario.bInvestor ? files.strInvestor : "",
                  scenario.bTrader ? files.strTrader : "");
  result.nFiles = (scenario.bMember ? files.nMember : 0) +
                  (scenario.bInvestor ? files.nInvestor : 0) +
                  (scenario.bTrader ? files.nTrader : 0);
  const long nExpected =
      static_cast<long>(nRecords) *
      (scenario.bMember + scenario.bInvestor + scenario.bTrader);

  // Set-up, then the first timer call, which loads the files: its heap
  // peak and what it keeps, above what was held before it.
  module.ReleaseHQScan();
  module.CallbackRegister(CALLBACK_TYPE_SEND,
                          reinterpret_cast<void*>(&CountSend));
  module.InitHQScan(0, 0, 0, &config);
  const size_t nBase = HeapLive();
  ResetHeapPeak();
  const long nLogsBefore = g_nLogs;
  const long nCallLimit = 4 * nExpected + 16;
  const bool bPassDone = module.TimeCall(0) == 1;
  result.nLoadPeak = HeapPeak() - nBase;
  result.nHeld = HeapLive() - nBase;
  if (!bPassDone) RunPasses(module, 1, nCallLimit);  // ends that pass

  // A whole pass recorded: it must send every record of the files once.
  std::vector<std::string> vecCaptured;
  vecCaptured.reserve(static_cast<size_t>(nExpected));
  g_pCapture = &vecCaptured;
  module.CallbackRegister(CALLBACK_TYPE_SEND,
                          reinterpret_cast<void*>(&CaptureSend));
  result.nCallsPerPass = RunPasses(module, 1, nCallLimit);
  module.CallbackRegister(CALLBACK_TYPE_SEND,
                          reinterpret_cast<void*>(&CountSend));
  g_pCapture = nullptr;
  result.nRecordsPerPass = static_cast<long>(vecCaptured.size());
  if (result.nRecordsPerPass != nExpected)
    Fail(std::string(scenario.pName) + ": a pass sent " +
         std::to_string(result.nRecordsPerPass) + " records, not " +
         std::to_string(nExpected));
  if (g_nLogs != nLogsBefore)
    Fail(std::string(scenario.pName) + ": the module logged while stepping");

  // The reference's records, from what the module sent; its messages must
  // be the module's, byte for byte.
  std::vector<RefRecord> vecRecords;
  for (const std::string& strMessage : vecCaptured) {
    korvex::DecodedMessage message;
    std::string strError;
    if (!korvex::DecodeMessage(strMessage.data(), strMessage.size(), &message,
                               &strError) ||
        !message.bHasPack)
      Fail("undecodable message: " + strError);
    vecRecords.push_back(
        {message.iFunctionNo, message.stPack.vecFields, strMessage});
  }
  CReference reference;
  {
    std::vector<std::string> vecRefCaptured;
    g_pCapture = &vecRefCaptured;
    for (const RefRecord& record : vecRecords)
      if (!reference.Send(record, &CaptureSend))
        Fail("the reference failed to send");
    g_pCapture = nullptr;
    for (size_t i = 0; i < vecRecords.size(); ++i)
      if (vecRefCaptured[i] != vecRecords[i].strMessage)
        Fail(std::string(scenario.pName) + ": reference message " +
             std::to_string(i) + " differs from the module's");
  }

  // Rounds of whole passes, some 20,000 records each: short rounds, many
  // of them, so that a burst of other load on the machine strikes few.
  const long nPasses = std::max(
      1L, (20000 + result.nRecordsPerPass - 1) / result.nRecordsPerPass);
  const long nPerRound = nPasses * result.nRecordsPerPass;
  std::vector<double> vecModule, vecRef;
  vecModule.reserve(static_cast<size_t>(nRounds));
  vecRef.reserve(static_cast<size_t>(nRounds));
  size_t nModuleNews = 0, nRefNews = 0;
  for (int r = -1; r < nRounds; ++r) {  // round -1 warms both
    long nSent = g_nSent;
    size_t nNews = HeapNewCalls();
    const size_t nLive = HeapLive();
    Clock::time_point t0 = Clock::now();
    RunPasses(module, nPasses, nCallLimit);
    const double dModule = NsSince(t0);
    // Read before this program's own bookkeeping allocates anything.
    const size_t nLiveAfter = HeapLive();
    const size_t nNewsAfter = HeapNewCalls();
    if (r >= 0) {
      nModuleNews += nNewsAfter - nNews;
      result.nGrowth +=
          static_cast<long long>(nLiveAfter) - static_cast<long long>(nLive);
      vecModule.push_back(dModule / nPerRound);
    }
    if (g_nSent - nSent != nPerRound) Fail("the module skipped records");

    nSent = g_nSent;
    nNews = HeapNewCalls();
    t0 = Clock::now();
    for (long p = 0; p < nPasses; ++p)
      for (const RefRecord& record : vecRecords)
        reference.Send(record, &CountSend);
    const double dRef = NsSince(t0);
    const size_t nRefNewsAfter = HeapNewCalls();
    if (r >= 0) {
      nRefNews += nRefNewsAfter - nNews;
      vecRef.push_back(dRef / nPerRound);
    }
    if (g_nSent - nSent != nPerRound) Fail("the reference skipped records");
  }
  if (g_nLogs != nLogsBefore)
    Fail(std::string(scenario.pName) + ": the module logged while stepping");
  result.dModuleNs = Median(vecModule);
  result.dModuleFastestNs = Fastest(vecModule);
  result.dRefNs = Median(vecRef);
  result.dRefFastestNs = Fastest(vecRef);
  const double dRecords = static_cast<double>(nPerRound) * nRounds;
  result.dModuleNews = nModuleNews / dRecords;
  result.dRefNews = nRefNews / dRecords;
  return result;
}

// The fixed cost of a timer call: no feed configured, so a call is the
// enable check, the clock and the day's date, and returns 1. Median ns per
// call over rounds of 100,000 calls.
double MeasureIdleCall(const CHostModule& module, int nRounds) {
  StepConfig config;
  module.ReleaseHQScan();
  module.InitHQScan(0, 0, 0, &config);
  const long nLogs = g_nLogs, nSent = g_nSent;
  const long kCalls = 100000;
  std::vector<double> vecNs;
  for (int r = -1; r < nRounds; ++r) {
    const Clock::time_point t0 = Clock::now();
    for (long i = 0; i < kCalls; ++i)
      if (module.TimeCall(0) != 1) Fail("a call without feeds sent a record");
    const double dNs = NsSince(t0) / kCalls;
    if (r >= 0) vecNs.push_back(dNs);
  }
  if (g_nLogs != nLogs || g_nSent != nSent)
    Fail("a call without feeds logged or sent");
  return Median(vecNs);
}

// Groups of the summary rows: one per scenario for the time, then the
// growth from the smallest to the largest list, then the memory of the
// mixed pass.
enum { kGroupGrowth = kScenarioCount, kGroupMemory = 2 * kScenarioCount };

// The step's ratio to the packer and message work at the largest list
// against that at the smallest. Both ratios are measured side by side, so
// a machine that is slower for a while cancels out; a step whose own work
// grew with the list would not: with a list 100 times as long, work
// proportional to it shows as a factor near 100. A step does a constant
// amount of work; what moves the factor is the memory hierarchy alone: at
// 10,000 members the records outgrow the core's cache, and other programs
// that share the last-level cache make those misses dearer (up to 1.3 on a
// busy machine).
const double kGrowthGoal = 1.5;

struct SizeResults {
  int nRecords;
  std::vector<Result> vecResults;
};

void Report(int nRecords, const DayFiles& files, int nRounds,
            const std::vector<Result>& vecResults, CSummary* pSummary) {
  printf(
      "\nlists of %s records per feed (member file %s, investor file %s, "
      "trader file %s); %d rounds of each kind, alternating\n",
      Thousands(nRecords).c_str(), Size(files.nMember).c_str(),
      Size(files.nInvestor).c_str(), Size(files.nTrader).c_str(), nRounds);
  printf("  %-14s %7s %7s | %-17s | %-17s | %-11s | %6s | %-11s\n", "", "calls",
         "records", "TimeCall ns/rec", "packer+message", "ratio", "module",
         "new calls");
  printf("  %-14s %7s %7s | %8s %8s | %8s %8s | %5s %5s | %6s | %5s %5s\n", "",
         "a pass", "a pass", "median", "fastest", "median", "fastest", "med",
         "fast", "adds", "mod", "ref");
  for (int s = 0; s < kScenarioCount; ++s) {
    const Result& r = vecResults[s];
    printf(
        "  %-14s %7ld %7ld | %8.0f %8.0f | %8.0f %8.0f | %5.2f %5.2f | %6.0f "
        "| %5.1f %5.1f\n",
        kScenarios[s].pName, r.nCallsPerPass, r.nRecordsPerPass, r.dModuleNs,
        r.dModuleFastestNs, r.dRefNs, r.dRefFastestNs, r.dModuleNs / r.dRefNs,
        r.dModuleFastestNs / r.dRefFastestNs, r.dModuleNs - r.dRefNs,
        r.dModuleNews, r.dRefNews);
  }
  printf("  %-14s %12s %12s %7s %12s %7s %16s\n", "", "files", "load peak",
         "x files", "held", "x files", "growth stepping");
  for (int s = 0; s < kScenarioCount; ++s) {
    const Result& r = vecResults[s];
    printf("  %-14s %12s %12s %7.2f %12s %7.2f %14lld B\n", kScenarios[s].pName,
           Size(r.nFiles).c_str(), Size(r.nLoadPeak).c_str(),
           static_cast<double>(r.nLoadPeak) / r.nFiles, Size(r.nHeld).c_str(),
           static_cast<double>(r.nHeld) / r.nFiles, r.nGrowth);
  }

  const std::string strSize = Thousands(nRecords) + " records a feed";
  for (int s = 0; s < kScenarioCount; ++s) {
    const Result& r = vecResults[s];
    pSummary->Add(s, std::string("TimeCall, ") + kScenarios[s].pName, strSize,
                  "TimeCall " + Fixed(r.dModuleNs, 0) + " ns/record",
                  "packer and message " + Fixed(r.dRefNs, 0) + " ns/record",
                  r.dModuleNs / r.dRefNs, 0);
  }
  const Result& mixed = vecResults[kScenarioCount - 1];
  pSummary->Add(kGroupMemory, "day's load, three feeds", strSize,
                "peak heap " + Size(mixed.nLoadPeak),
                "files " + Size(mixed.nFiles),
                static_cast<double>(mixed.nLoadPeak) / mixed.nFiles, 0);
}

void ReportGrowth(const std::vector<SizeResults>& vecSizes,
                  CSummary* pSummary) {
  if (vecSizes.size() < 2) return;
  const SizeResults& first = vecSizes.front();
  const SizeResults& last = vecSizes.back();
  printf("\nfrom %s to %s records a feed, growth of\n",
         Thousands(first.nRecords).c_str(), Thousands(last.nRecords).c_str());
  printf("  %-14s %12s %16s %18s\n", "", "TimeCall", "packer+message",
         "their ratio (goal)");
  for (int s = 0; s < kScenarioCount; ++s) {
    const Result& a = first.vecResults[s];
    const Result& b = last.vecResults[s];
    const double dRatioA = a.dModuleNs / a.dRefNs;
    const double dRatioB = b.dModuleNs / b.dRefNs;
    printf("  %-14s %12.2f %16.2f %11.2f (%.2f)\n", kScenarios[s].pName,
           b.dModuleNs / a.dModuleNs, b.dRefNs / a.dRefNs, dRatioB / dRatioA,
           kGrowthGoal);
    pSummary->Add(kGroupGrowth + s,
                  std::string("TimeCall, ") + kScenarios[s].pName,
                  Thousands(last.nRecords) + " against " +
                      Thousands(first.nRecords) + " records",
                  "ratio to packer and message " + Fixed(dRatioB, 2),
                  "ratio to packer and message " + Fixed(dRatioA, 2),
                  dRatioB / dRatioA, kGrowthGoal);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> vecSizes = {100, 1000, 10000};
  int nRounds = 31;
  std::string strDir = "/tmp";
  std::string strModule = TAVRINK_MODULE_PATH;
  std::string strSummary;
  bool bUsage = argc % 2 == 0;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (strcmp(argv[i], "--records") == 0) {
      vecSizes = {atoi(argv[i + 1])};
    } else if (strcmp(argv[i], "--rounds") == 0) {
      nRounds = atoi(argv[i + 1]);
    } else if (strcmp(argv[i], "--dir") == 0) {
      strDir = argv[i + 1];
    } else if (strcmp(argv[i], "--module") == 0) {
      strModule = argv[i + 1];
    } else if (strcmp(argv[i], "--summary") == 0) {
      strSummary = argv[i + 1];
    } else {
      bUsage = true;
    }
  }
  if (bUsage || vecSizes[0] <= 0 || nRounds <= 0) {
    fprintf(stderr,
            "usage: %s [--records N] [--rounds R] [--dir D] [--module PATH] "
            "[--summary FILE]\n",
            argv[0]);
    return 2;
  }

  CHostModule module;
  std::string strError;
  if (module.Load(strModule, &strError) != 0) Fail(strError);
  module.CallbackRegister(CALLBACK_TYPE_LOG,
                          reinterpret_cast<void*>(&CountLog));
  printf("module %s\n", module.Path().c_str());

  CSummary summary(strSummary);
  const std::string strStem =
      strDir + "/tavrink_step_bench_" + std::to_string(getpid());
  std::vector<SizeResults> vecResults;
  for (size_t i = 0; i < vecSizes.size(); ++i) {
    const int nRecords = vecSizes[i];
    DayFiles files;
    files.strMember = strStem + "_members.xml";
    files.strInvestor = strStem + "_investors.tsv";
    files.strTrader = strStem + "_traders.tsv";
    files.nMember = WriteMemberFile(files.strMember, nRecords);
    files.nInvestor = WriteInvestorFile(files.strInvestor, nRecords, false);
    files.nTrader = WriteTraderFile(files.strTrader, nRecords);
    // The first measurement of a run is slower than any later one (the
    // processor and the allocator warm up): made once more and dropped.
    if (i == 0) Measure(module, kScenarios[0], files, nRecords, 3);
    SizeResults results = {nRecords, {}};
    for (const Scenario& scenario : kScenarios)
      results.vecResults.push_back(
          Measure(module, scenario, files, nRecords, nRounds));
    remove(files.strMember.c_str());
    remove(files.strInvestor.c_str());
    remove(files.strTrader.c_str());
    Report(nRecords, files, nRounds, results.vecResults, &summary);
    vecResults.push_back(results);
  }
  ReportGrowth(vecResults, &summary);
  printf(
      "\nTimeCall without any feed (enable check, clock, date): %.0f ns a "
      "call\n",
      MeasureIdleCall(module, nRounds));
  module.ReleaseHQScan();
  return summary.Write() ? 0 : 1;
}
