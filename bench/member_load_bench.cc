// Loading the member file against the parser's own cost: generates member
// files of 1,000, 10,000 and 100,000 members, then measures in this one
// run, on the same warm files,
//   - the floor: TinyXML's bare LoadFile of the file and the same element
//     walk over the member texts, without records,
//   - the feed's PrepareXyhgLend (records, identifier order, two UTF-8 to
//     GBK conversions per member),
// and prints for each size the two median times side by side with their
// ratio (goal: at most 1.2), and the heap peak of each against the file
// size (heap bytes live at the peak, counted by a replaced operator new;
// TinyXML and the feed allocate through it).
//
// Usage: tavrink_member_load_bench [--members N] [--pairs P] [--dir D]
//                                  [--summary FILE] [Google Benchmark flags]
// --members measures that one size; P pairs of runs per size (default 7),
// the two kinds alternating; --summary appends the table rows of
// scripts/bench.sh to FILE.
#include <benchmark/benchmark.h>
#include <tinyxml.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "host_link/host_api.h"
#include "member_feed/deal_xyhg.h"

namespace {

using namespace tavrink_bench;

// The floor: the parse and the element walk the feed makes, touching every
// text it reads, and nothing else.
size_t BareLoadAndWalk(const std::string& path) {
  TiXmlDocument doc(path.c_str());
  FILE* f = fopen(path.c_str(), "rb");
  if (f == nullptr || !doc.LoadFile(f, TIXML_ENCODING_UTF8)) {
    fprintf(stderr, "bare load of %s failed\n", path.c_str());
    exit(1);
  }
  fclose(f);
  size_t nBytes = 0;
  const TiXmlElement* pRoot = doc.RootElement();
  for (const TiXmlElement* pMember = pRoot ? pRoot->FirstChildElement("Member")
                                           : nullptr;
       pMember != nullptr; pMember = pMember->NextSiblingElement()) {
    for (const char* pName : {"MemberID", "MemberShortName", "MemberName"}) {
      const TiXmlElement* pChild = pMember->FirstChildElement(pName);
      const char* pText = pChild ? pChild->GetText() : nullptr;
      if (pText) nBytes += strlen(pText);
    }
  }
  return nBytes;
}

void BM_BareLoadAndWalk(benchmark::State& state, const std::string& path) {
  for (auto _ : state) benchmark::DoNotOptimize(BareLoadAndWalk(path));
}

void BM_PrepareXyhgLend(benchmark::State& state, const std::string& path) {
  PathConfig config(path);
  for (auto _ : state) {
    state.PauseTiming();
    CDealXyhg* pFeed = new CDealXyhg(&config);
    state.ResumeTiming();
    if (pFeed->PrepareXyhgLend() != 0) {
      state.SkipWithError("PrepareXyhgLend failed");
      delete pFeed;
      break;
    }
    state.PauseTiming();
    delete pFeed;  // freeing the records is not part of the load
    state.ResumeTiming();
  }
}

// Keeps every run's time per benchmark, in ms.
class CollectingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && !run.error_occurred)
        m_mapMs[run.run_name.function_name].push_back(
            run.GetAdjustedRealTime());
    ConsoleReporter::ReportRuns(runs);
  }
  double MedianMs(const std::string& name) const {
    auto it = m_mapMs.find(name);
    if (it == m_mapMs.end() || it->second.empty()) return 0.0;
    std::vector<double> v = it->second;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  }

 private:
  std::map<std::string, std::vector<double>> m_mapMs;
};

// One size: its file and the heap measured on it.
struct MemberSize {
  int nMembers;
  std::string strPath;
  size_t nFile;
  size_t nBarePeak;
  size_t nFeedPeak;
  size_t nRecords;
  std::string strBare;  // the benchmarks' names
  std::string strFeed;
};

// Memory first, one load of each, from a quiet heap.
void MeasureHeap(MemberSize* pSize) {
  size_t nBase = HeapLive();
  ResetHeapPeak();
  benchmark::DoNotOptimize(BareLoadAndWalk(pSize->strPath));
  pSize->nBarePeak = HeapPeak() - nBase;

  PathConfig config(pSize->strPath);
  CDealXyhg* pFeed = new CDealXyhg(&config);
  // Warms the one-time GBK table, so that it is counted in neither.
  char szWarm[XYHG_TEXT_BUFFER];
  pFeed->Utf8ToAnsi("\xe4\xb8\xad", szWarm);
  nBase = HeapLive();
  ResetHeapPeak();
  if (pFeed->PrepareXyhgLend() != 0) {
    fprintf(stderr, "PrepareXyhgLend failed on %s\n", pSize->strPath.c_str());
    exit(1);
  }
  pSize->nFeedPeak = HeapPeak() - nBase;
  pSize->nRecords = HeapLive() - nBase;
  delete pFeed;
}

// Groups of the summary rows.
enum { kGroupTime = 0, kGroupHeapFile = 1, kGroupHeapFloor = 2 };

void Report(const MemberSize& size, const CollectingReporter& reporter,
            CSummary* pSummary) {
  const double msBare = reporter.MedianMs(size.strBare);
  const double msFeed = reporter.MedianMs(size.strFeed);
  const double mib = 1024.0 * 1024.0;
  printf("\nmember file: %d members, %.1f MiB\n", size.nMembers,
         size.nFile / mib);
  printf("%-34s %10s %10s\n", "", "time ms", "ratio");
  printf("%-34s %10.1f %10s\n", "TinyXML LoadFile + walk (floor)", msBare,
         "1.00");
  if (msBare > 0)
    printf("%-34s %10.1f %10.2f   (goal <= 1.20)\n", "PrepareXyhgLend", msFeed,
           msFeed / msBare);
  printf("\n%-34s %10s %10s\n", "", "heap MiB", "x file");
  printf("%-34s %10.1f %10.2f\n", "peak, TinyXML LoadFile + walk",
         size.nBarePeak / mib,
         static_cast<double>(size.nBarePeak) / size.nFile);
  printf("%-34s %10.1f %10.2f\n", "peak, PrepareXyhgLend", size.nFeedPeak / mib,
         static_cast<double>(size.nFeedPeak) / size.nFile);
  printf("%-34s %10.1f %10.2f\n", "records kept after the load",
         size.nRecords / mib, static_cast<double>(size.nRecords) / size.nFile);

  const std::string strSize = Thousands(size.nMembers) + " members";
  // The goal is set for a day's full member list (100,000 members); on
  // smaller files the feed's fixed costs (its own read, the nesting scan)
  // weigh more and the ratio is shown for the growth only.
  if (msBare > 0)
    pSummary->Add(kGroupTime, "member load", strSize,
                  "PrepareXyhgLend " + Fixed(msFeed, 2) + " ms",
                  "TinyXML LoadFile + walk " + Fixed(msBare, 2) + " ms",
                  msFeed / msBare, size.nMembers >= 100000 ? 1.2 : 0);
  pSummary->Add(kGroupHeapFile, "member load", strSize,
                "peak heap " + Size(static_cast<double>(size.nFeedPeak)),
                "file " + Size(static_cast<double>(size.nFile)),
                static_cast<double>(size.nFeedPeak) / size.nFile, 0);
  pSummary->Add(kGroupHeapFloor, "member load", strSize,
                "peak heap " + Size(static_cast<double>(size.nFeedPeak)),
                "TinyXML's peak " + Size(static_cast<double>(size.nBarePeak)),
                static_cast<double>(size.nFeedPeak) / size.nBarePeak, 0);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> vecMembers = {1000, 10000, 100000};
  int nPairs = 7;
  std::string strDir = "/tmp";
  std::string strSummary;
  std::vector<char*> rest = {argv[0]};
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--members") == 0 && i + 1 < argc) {
      vecMembers = {std::max(1, atoi(argv[++i]))};
    } else if (strcmp(argv[i], "--pairs") == 0 && i + 1 < argc) {
      nPairs = atoi(argv[++i]);
    } else if (strcmp(argv[i], "--dir") == 0 && i + 1 < argc) {
      strDir = argv[++i];
    } else if (strcmp(argv[i], "--summary") == 0 && i + 1 < argc) {
      strSummary = argv[++i];
    } else {
      rest.push_back(argv[i]);
    }
  }
  if (nPairs <= 0) nPairs = 1;

  std::vector<MemberSize> vecSizes;
  for (int nMembers : vecMembers) {
    MemberSize size = {};
    size.nMembers = nMembers;
    size.strPath = strDir + "/tavrink_member_bench_" +
                   std::to_string(static_cast<long>(getpid())) + "_" +
                   std::to_string(nMembers) + ".xml";
    size.nFile = WriteMemberFile(size.strPath, nMembers);
    size.strBare = "BareLoadAndWalk/" + std::to_string(nMembers);
    size.strFeed = "PrepareXyhgLend/" + std::to_string(nMembers);
    MeasureHeap(&size);
    vecSizes.push_back(size);
  }

  // The two kinds alternate, so that a drift of the machine (other load,
  // clock) strikes both alike; the medians of each kind are compared.
  for (const MemberSize& size : vecSizes) {
    for (int i = 0; i < nPairs; ++i) {
      benchmark::RegisterBenchmark(size.strBare.c_str(), BM_BareLoadAndWalk,
                                   size.strPath)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
      benchmark::RegisterBenchmark(size.strFeed.c_str(), BM_PrepareXyhgLend,
                                   size.strPath)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
    }
  }
  int nArgs = static_cast<int>(rest.size());
  benchmark::Initialize(&nArgs, rest.data());
  CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  CSummary summary(strSummary);
  for (const MemberSize& size : vecSizes) {
    remove(size.strPath.c_str());
    Report(size, reporter, &summary);
  }
  return summary.Write() ? 0 : 1;
}
