// Loading and freeing the member file, on member files of 10,000, 100,000
// and 1,000,000 members, each measured in this one run on the same warm
// file:
//   - the feed's PrepareXyhgLend (records, identifier order, two UTF-8 to
//     GBK conversions per member) against the fastest peer: pugixml's
//     load_file and a walk of the member elements' children, touching every
//     text (goal: at most 1.0 from a day's full list, 100,000 members, on);
//     and, for information, against the module's own document reader's bare
//     parse and the same walk (the host program's reading);
//   - the feed's peak resident set against the file size (goal: at most 2
//     at 1,000,000 members), pugixml's beside it for information, and the
//     feed's peak heap (counted by a replaced operator new) for information;
//   - freeing the records (the feed's destruction, as ReleaseHQScan and a
//     day change free them) per member against the same at 10,000 members
//     (goal: at most 1.5 at 1,000,000: time linear in the records);
//   - the reader on a file of many attributes against a plain file of the
//     same size (see BM_ManyAttributes).
//
// Usage: tavrink_member_load_bench [--dir D] [Google Benchmark's options]
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "bench/bench_support.h"
#include "host_link/host_api.h"
#include "member_feed/deal_xyhg.h"
#include "member_feed/member_xml.h"

namespace {

using namespace tavrink_bench;

const int kRuns = 7;  // side-by-side pairs per size
// The size the time goal is set for: a day's full member list, and more.
// On smaller files fixed costs weigh more, and the ratio is shown only.
const int kFullList = 100000;
// The size of the memory and release goals: the largest day.
const int kLargest = 1000000;
// The size the release is compared with.
const int kReleaseBase = 10000;
std::string g_strSelf;

// The file of the benchmark running, made anew when its size changes, and
// the file of kReleaseBase members, kept beside it.
struct MemberFile {
  int nMembers = 0;
  size_t nBytes = 0;
  std::string strPath;
  explicit MemberFile(const char* pName) : strPath(TempPath(pName)) {}
  ~MemberFile() { remove(strPath.c_str()); }
};

const MemberFile& FileOf(int nMembers) {
  static MemberFile base("members-base.xml"), file("members.xml");
  MemberFile& f = nMembers == kReleaseBase ? base : file;
  if (f.nMembers != nMembers) {
    f.nBytes = WriteMemberFile(f.strPath, nMembers);
    f.nMembers = nMembers;
  }
  return f;
}

const MemberFile& FileFor(const benchmark::State& state) {
  return FileOf(static_cast<int>(state.range(0)));
}

// A reference: a bare parse and walk of the file, touching every text the
// feed reads, true when it read the file.
struct Reference {
  const char* pName;      // as the table names it
  const char* pPeakName;  // its heap peak, as the table names it
  bool (*pLoadAndWalk)(const std::string& path);
  double dGoal;  // for the time at the full list; 0 none
};

bool ReaderLoadAndWalk(const std::string& path) {
  CMemberXmlDocument doc;
  if (!doc.LoadFile(path.c_str())) return false;
  const CMemberXmlElement* pRoot = doc.RootElement();
  if (pRoot == nullptr) return false;
  size_t nBytes = 0;
  for (const CMemberXmlElement* pMember = pRoot->FirstChildElement("Member");
       pMember != nullptr; pMember = pMember->NextSiblingElement()) {
    for (const char* pName : {"MemberID", "MemberShortName", "MemberName"}) {
      const CMemberXmlElement* pChild = pMember->FirstChildElement(pName);
      const char* pText = pChild ? pChild->GetText() : nullptr;
      if (pText) nBytes += strlen(pText);
    }
  }
  benchmark::DoNotOptimize(nBytes);
  return nBytes > 0;
}

const Reference kPugixml = {"pugixml load_file + walk", "pugixml's peak",
                            &PugixmlLoadAndWalk, 1.0};
const Reference kReader = {"reader LoadFile + walk", "reader's peak",
                           &ReaderLoadAndWalk, 0};

// One load through a new feed: its seconds, negative when it failed.
// Making the feed and freeing its records are not part of it. *pPeak and
// *pnRecords, when given, get the load's peak heap and the heap the records
// keep.
double LoadSeconds(const std::string& path, size_t* pPeak, size_t* pnRecords) {
  PathConfig config(path);
  CDealXyhg* pFeed = new CDealXyhg(&config);
  // Warms the one-time GBK table, so that no load is charged with it.
  char szWarm[XYHG_TEXT_BUFFER];
  pFeed->Utf8ToAnsi("\xe4\xb8\xad", szWarm);
  const size_t nBase = HeapLive();
  ResetHeapPeak();
  const Clock::time_point t0 = Clock::now();
  const bool bLoaded = pFeed->PrepareXyhgLend() == 0;
  const double d = std::chrono::duration<double>(Clock::now() - t0).count();
  if (pPeak != nullptr) *pPeak = HeapPeak() - nBase;
  if (pnRecords != nullptr) *pnRecords = HeapLive() - nBase;
  delete pFeed;
  return bLoaded ? d : -1;
}

void BM_LoadTime(benchmark::State& state, Reference reference) {
  const MemberFile& file = FileFor(state);
  const Seconds s = TimeSideBySide(
      state, [&] { return LoadSeconds(file.strPath, nullptr, nullptr); },
      [&] { return reference.pLoadAndWalk(file.strPath); });
  SetRow(state, "PrepareXyhgLend", s.dMeasured * 1e3, reference.pName,
         s.dAgainst * 1e3, kMs,
         file.nMembers >= kFullList ? reference.dGoal : 0);
}

// The feed's peak heap against the file size. The records it keeps are a
// counter.
void BM_LoadHeap(benchmark::State& state) {
  const MemberFile& file = FileFor(state);
  size_t nPeak = 0, nRecords = 0;
  for (auto _ : state)
    if (LoadSeconds(file.strPath, &nPeak, &nRecords) < 0)
      Fail("PrepareXyhgLend failed");
  state.counters["records kept / file"] =
      static_cast<double>(nRecords) / file.nBytes;
  SetRow(state, "peak heap", nPeak, "file", file.nBytes, kBytes);
}

// A child of this program that loads the file through a feed (--child-load),
// through pugixml (--child-pugixml), or does all but that (--child-idle).
int ChildMain(const char* pMode, const std::string& path) {
  PathConfig config(path);
  CDealXyhg feed(&config);
  char szWarm[XYHG_TEXT_BUFFER];
  feed.Utf8ToAnsi("\xe4\xb8\xad", szWarm);
  if (strcmp(pMode, "--child-load") == 0) return feed.PrepareXyhgLend();
  if (strcmp(pMode, "--child-pugixml") == 0)
    return PugixmlLoadAndWalk(path) ? 0 : 1;
  return strcmp(pMode, "--child-idle") == 0 ? 0 : 2;
}

// The peak resident set of a child that loads the file, less that of a
// child that does all but the load: what the system had to give (goal for
// the feed: at most twice the file at the largest size).
void BM_LoadResident(benchmark::State& state, bool bPugixml) {
  const MemberFile& file = FileFor(state);
  double dBytes = 0;
  for (auto _ : state) {
    double dLoad = 0, dIdle = 0;
    if (RunProgram(
            g_strSelf,
            {bPugixml ? "--child-pugixml" : "--child-load", file.strPath},
            &dLoad) != 0 ||
        RunProgram(g_strSelf, {"--child-idle", file.strPath}, &dIdle) != 0)
      Fail("a child that loads the member file failed");
    dBytes = dLoad - dIdle;
  }
  const bool bGoal = !bPugixml && file.nMembers >= kLargest;
  SetRow(state, bPugixml ? "pugixml's peak resident set" : "peak resident set",
         dBytes, "file", file.nBytes, kBytes, bGoal ? 2.0 : 0);
}

// A loaded feed, ready to be freed.
CDealXyhg* LoadedFeed(PathConfig* pConfig) {
  CDealXyhg* pFeed = new CDealXyhg(pConfig);
  if (pFeed->PrepareXyhgLend() != 0) Fail("PrepareXyhgLend failed");
  return pFeed;
}

// Freeing the records: a loaded feed of N members deleted (as
// ReleaseHQScan and a day change free them), per member, in pairs, against
// the same of kReleaseBase members (goal: at most 1.5 at the largest size),
// or against freeing one block of the file's size whose pages were all
// written, the floor of any release that gives its memory back (no goal).
// Each feed or block is made again untimed.
void BM_Release(benchmark::State& state, bool bFloor) {
  const int nMembers = static_cast<int>(state.range(0));
  const MemberFile& file = FileFor(state);
  PathConfig config(file.strPath);
  PathConfig base(FileOf(kReleaseBase).strPath);
  CDealXyhg* pFeed = LoadedFeed(&config);
  CDealXyhg* pBase = bFloor ? nullptr : LoadedFeed(&base);
  auto Release = [](CDealXyhg** ppLoaded, PathConfig* pConfig, int n) {
    return [=] {
      const Clock::time_point t0 = Clock::now();
      delete *ppLoaded;
      const double d = std::chrono::duration<double>(Clock::now() - t0).count();
      *ppLoaded = LoadedFeed(pConfig);
      return d / n;
    };
  };
  const size_t nBlock = file.nBytes + 1;
  auto Floor = [=] {
    char* pBlock = new char[nBlock];
    memset(pBlock, 1, nBlock);
    benchmark::DoNotOptimize(pBlock);
    const Clock::time_point t0 = Clock::now();
    delete[] pBlock;
    const double d = std::chrono::duration<double>(Clock::now() - t0).count();
    return d / nMembers;
  };
  Seconds s;
  if (bFloor) {
    s = TimeSideBySide(state, Release(&pFeed, &config, nMembers), Floor);
  } else {
    s = TimeSideBySide(state, Release(&pFeed, &config, nMembers),
                       Release(&pBase, &base, kReleaseBase));
  }
  delete pFeed;
  delete pBase;
  // Given for all N members: the release of 10,000 as the time of N at its
  // cost per member.
  SetRow(state, "release", s.dMeasured * nMembers * 1e3,
         bFloor ? "freeing a written block of the file's size"
                : "release at 10,000 members, per member times N",
         s.dAgainst * nMembers * 1e3, kMs,
         !bFloor && nMembers >= kLargest ? 1.5 : 0);
}

// The reader on a crafted file beside a plain one of the same size: one
// element with N attributes, then N / 10 members, against a member file
// padded to the same bytes. Both are linear in their size, so the ratio
// stays flat as N grows (goal: at most 8, the name table's hashing and its
// cache misses, and at most twice its value at the smallest size); a
// reader whose work grew with the attributes times the elements would show
// it growing a hundredfold.
struct CraftedPair {
  long nAttributes = 0;
  std::string strCrafted = TempPath("many-attributes.xml");
  std::string strPlain = TempPath("same-size.xml");
  ~CraftedPair() {
    remove(strCrafted.c_str());
    remove(strPlain.c_str());
  }
};

size_t WriteBytes(const std::string& path, const std::string& s,
                  const char* pMode) {
  FILE* f = fopen(path.c_str(), pMode);
  if (f == nullptr || fwrite(s.data(), 1, s.size(), f) != s.size())
    Fail("cannot write " + path);
  fclose(f);
  return s.size();
}

const CraftedPair& PairFor(const benchmark::State& state) {
  static CraftedPair pair;
  const long n = static_cast<long>(state.range(0));
  if (pair.nAttributes == n) return pair;
  std::string s = "<MemberList";
  for (long i = 0; i < n; ++i) s += " a" + std::to_string(i) + "=''";
  s += ">\n";
  for (long i = 0; i < n / 10; ++i)
    s += "<Member><MemberID>" + std::to_string(i) + "</MemberID></Member>\n";
  s += "</MemberList>\n";
  const size_t nCrafted = WriteBytes(pair.strCrafted, s, "wb");
  // As many members as fit, then a comment up to the same size.
  const size_t nPerMember = WriteMemberFile(pair.strPlain, 1000) / 1000 + 1;
  int nMembers = static_cast<int>(nCrafted / nPerMember);
  size_t nPlain;
  while ((nPlain = WriteMemberFile(pair.strPlain, nMembers)) + 8 > nCrafted)
    nMembers -= nMembers / 100 + 1;
  WriteBytes(pair.strPlain,
             "<!--" + std::string(nCrafted - nPlain - 8, 'x') + "-->\n", "ab");
  pair.nAttributes = n;
  return pair;
}

bool ReaderLoads(const std::string& path) {
  CMemberXmlDocument doc;
  return doc.LoadFile(path.c_str()) && doc.RootElement() != nullptr;
}

void BM_ManyAttributes(benchmark::State& state) {
  const CraftedPair& pair = PairFor(state);
  const Seconds s = TimeSideBySide(
      state, [&] { return ReaderLoads(pair.strCrafted); },
      [&] { return ReaderLoads(pair.strPlain); });
  SetRow(state, "reader LoadFile, crafted", s.dMeasured * 1e3,
         "same size, plain", s.dAgainst * 1e3, kMs, 8, 2);
}

Benchmark* Register(Benchmark* p) {
  return Sizes(p, "members", kReleaseBase)->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && strncmp(argv[1], "--child-", 8) == 0)
    return ChildMain(argv[1], argv[2]);
  char szSelf[4096];
  const ssize_t n = readlink("/proc/self/exe", szSelf, sizeof(szSelf) - 1);
  if (n <= 0) return 1;
  g_strSelf.assign(szSelf, static_cast<size_t>(n));

  for (const Reference* pReference : {&kPugixml, &kReader})
    SideBySide(Register(benchmark::RegisterBenchmark("member load", BM_LoadTime,
                                                     *pReference)),
               kRuns);
  for (bool bPugixml : {false, true})
    Once(Register(benchmark::RegisterBenchmark("member load", BM_LoadResident,
                                               bPugixml)));
  Once(Register(benchmark::RegisterBenchmark("member load", BM_LoadHeap)));
  for (bool bFloor : {false, true})
    SideBySide(Register(benchmark::RegisterBenchmark("member release",
                                                     BM_Release, bFloor)),
               kRuns);
  SideBySide(
      Sizes(benchmark::RegisterBenchmark("many attributes", BM_ManyAttributes),
            "attributes", 10000)
          ->Unit(benchmark::kMillisecond),
      kRuns);
  return RunBenchmarks(argc, argv, nullptr);
}
