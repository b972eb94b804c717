// Loading the member file against the parser's own cost: generates a member
// file (100,000 members by default), then measures in this one run, on the
// same warm file,
//   - the floor: TinyXML's bare LoadFile of the file and the same element
//     walk over the member texts, without records,
//   - the feed's PrepareXyhgLend (records, identifier order, two UTF-8 to
//     GBK conversions per member),
// and prints the two median times side by side with their ratio (goal: at
// most 1.2), and the heap peak of each against the file size (heap bytes
// live at the peak, counted by a replaced operator new; TinyXML and the
// feed allocate through it).
//
// Usage: tavrink_member_load_bench [--members N] [--pairs P] [--dir D]
//                                  [Google Benchmark flags]
// P pairs of runs (default 7), the two kinds alternating.
#include <benchmark/benchmark.h>
#include <tinyxml.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "member_feed/deal_xyhg.h"
#include "plugin/host_api.h"

// ---- Heap accounting ------------------------------------------------------

namespace {
size_t g_nHeapLive = 0;
size_t g_nHeapPeak = 0;
const size_t kHeader = alignof(std::max_align_t);

void* CountedAlloc(size_t n) {
  char* p = static_cast<char*>(malloc(n + kHeader));
  if (p == nullptr) return nullptr;
  *reinterpret_cast<size_t*>(p) = n;
  g_nHeapLive += n;
  if (g_nHeapLive > g_nHeapPeak) g_nHeapPeak = g_nHeapLive;
  return p + kHeader;
}

void CountedFree(void* pUser) {
  if (pUser == nullptr) return;
  char* p = static_cast<char*>(pUser) - kHeader;
  g_nHeapLive -= *reinterpret_cast<size_t*>(p);
  free(p);
}
}  // namespace

void* operator new(size_t n) {
  void* p = CountedAlloc(n);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
void* operator new(size_t n, const std::nothrow_t&) noexcept {
  return CountedAlloc(n);
}
void* operator new[](size_t n) { return operator new(n); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept {
  return CountedAlloc(n);
}
void operator delete(void* p) noexcept { CountedFree(p); }
void operator delete(void* p, size_t) noexcept { CountedFree(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept {
  CountedFree(p);
}
void operator delete[](void* p) noexcept { CountedFree(p); }
void operator delete[](void* p, size_t) noexcept { CountedFree(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  CountedFree(p);
}

namespace {

// The host's configuration as far as the feed asks it: one path.
class PathConfig : public IHostConfig {
 public:
  explicit PathConfig(const std::string& path) : m_path(path) {}
  const char* TAVRINK_METHOD GetConfigString(const char*, const char*,
                                             const char*) override {
    return m_path.c_str();
  }
  int TAVRINK_METHOD GetConfigInt(const char*, const char*,
                                  int iDefault) override {
    return iDefault;
  }

 private:
  std::string m_path;
};

// A member file as the market publishes it: members in no particular
// order, six-digit identifiers, Chinese short and full names of varying
// length (UTF-8), indented.
size_t WriteMemberFile(const std::string& path, int nMembers) {
  static const char* const kSyllables[] = {
      "中", "国", "工", "商", "农", "业", "建", "设", "交", "通", "招",
      "兴", "光", "大", "华", "夏", "民", "生", "浦", "发", "平", "安",
      "北", "京", "上", "海", "广", "州", "深", "圳", "证", "券", "信",
      "托", "基", "金", "保", "险", "投", "资", "管", "理", "财", "富"};
  const size_t nSyllables = sizeof(kSyllables) / sizeof(kSyllables[0]);
  FILE* f = fopen(path.c_str(), "wb");
  if (f == nullptr) {
    perror(path.c_str());
    exit(1);
  }
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<MemberList>\n";
  unsigned seed = 12345;
  auto next = [&seed]() {
    seed = seed * 1103515245u + 12345u;
    return seed >> 16;
  };
  size_t nTotal = 0;
  for (int i = 0; i < nMembers; ++i) {
    // A permutation of 0..nMembers-1 spread over six digits.
    const unsigned id =
        100000u +
        static_cast<unsigned>((static_cast<unsigned long long>(i) * 7919u) %
                              static_cast<unsigned>(nMembers));
    std::string shortName, name;
    const unsigned nShort = 2 + next() % 5;
    for (unsigned k = 0; k < nShort; ++k)
      shortName += kSyllables[next() % nSyllables];
    name = shortName;
    const unsigned nMore = 4 + next() % 12;
    for (unsigned k = 0; k < nMore; ++k)
      name += kSyllables[next() % nSyllables];
    name += "股份有限公司";
    char line[64];
    snprintf(line, sizeof(line), "%06u", id);
    out += "  <Member>\n    <MemberID>";
    out += line;
    out += "</MemberID>\n    <MemberShortName>" + shortName +
           "</MemberShortName>\n    <MemberName>" + name +
           "</MemberName>\n  </Member>\n";
    if (out.size() > (1u << 20)) {
      fwrite(out.data(), 1, out.size(), f);
      nTotal += out.size();
      out.clear();
    }
  }
  out += "</MemberList>\n";
  fwrite(out.data(), 1, out.size(), f);
  nTotal += out.size();
  fclose(f);
  return nTotal;
}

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

std::string g_strPath;

void BM_BareLoadAndWalk(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(BareLoadAndWalk(g_strPath));
}

void BM_PrepareXyhgLend(benchmark::State& state) {
  PathConfig config(g_strPath);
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

}  // namespace

int main(int argc, char** argv) {
  int nMembers = 100000;
  int nPairs = 7;
  std::string strDir = "/tmp";
  std::vector<char*> rest = {argv[0]};
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--members") == 0 && i + 1 < argc) {
      nMembers = atoi(argv[++i]);
    } else if (strcmp(argv[i], "--pairs") == 0 && i + 1 < argc) {
      nPairs = atoi(argv[++i]);
    } else if (strcmp(argv[i], "--dir") == 0 && i + 1 < argc) {
      strDir = argv[++i];
    } else {
      rest.push_back(argv[i]);
    }
  }
  if (nMembers <= 0) nMembers = 1;
  if (nPairs <= 0) nPairs = 1;
  g_strPath = strDir + "/tavrink_member_bench_" +
              std::to_string(static_cast<long>(getpid())) + ".xml";
  const size_t nFile = WriteMemberFile(g_strPath, nMembers);

  // Memory first, one load of each, from a quiet heap.
  size_t nBarePeak, nFeedPeak, nRecords;
  {
    const size_t nBase = g_nHeapLive;
    g_nHeapPeak = g_nHeapLive;
    benchmark::DoNotOptimize(BareLoadAndWalk(g_strPath));
    nBarePeak = g_nHeapPeak - nBase;

    PathConfig config(g_strPath);
    CDealXyhg* pFeed = new CDealXyhg(&config);
    // Warms the one-time GBK table, so that it is counted in neither.
    char szWarm[XYHG_TEXT_BUFFER];
    pFeed->Utf8ToAnsi("\xe4\xb8\xad", szWarm);
    const size_t nFeedBase = g_nHeapLive;
    g_nHeapPeak = g_nHeapLive;
    if (pFeed->PrepareXyhgLend() != 0) {
      fprintf(stderr, "PrepareXyhgLend failed on %s\n", g_strPath.c_str());
      return 1;
    }
    nFeedPeak = g_nHeapPeak - nFeedBase;
    nRecords = g_nHeapLive - nFeedBase;
    delete pFeed;
  }

  // The two kinds alternate, so that a drift of the machine (other load,
  // clock) strikes both alike; the medians of each kind are compared.
  for (int i = 0; i < nPairs; ++i) {
    benchmark::RegisterBenchmark("BareLoadAndWalk", BM_BareLoadAndWalk)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("PrepareXyhgLend", BM_PrepareXyhgLend)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  int nArgs = static_cast<int>(rest.size());
  benchmark::Initialize(&nArgs, rest.data());
  CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  remove(g_strPath.c_str());

  const double msBare = reporter.MedianMs("BareLoadAndWalk");
  const double msFeed = reporter.MedianMs("PrepareXyhgLend");
  const double mib = 1024.0 * 1024.0;
  printf("\nmember file: %d members, %.1f MiB\n", nMembers, nFile / mib);
  printf("%-34s %10s %10s\n", "", "time ms", "ratio");
  printf("%-34s %10.1f %10s\n", "TinyXML LoadFile + walk (floor)", msBare,
         "1.00");
  if (msBare > 0)
    printf("%-34s %10.1f %10.2f   (goal <= 1.20)\n", "PrepareXyhgLend", msFeed,
           msFeed / msBare);
  printf("\n%-34s %10s %10s\n", "", "heap MiB", "x file");
  printf("%-34s %10.1f %10.2f\n", "peak, TinyXML LoadFile + walk",
         nBarePeak / mib, static_cast<double>(nBarePeak) / nFile);
  printf("%-34s %10.1f %10.2f\n", "peak, PrepareXyhgLend", nFeedPeak / mib,
         static_cast<double>(nFeedPeak) / nFile);
  printf("%-34s %10.1f %10.2f\n", "records kept after the load", nRecords / mib,
         static_cast<double>(nRecords) / nFile);
  return 0;
}
