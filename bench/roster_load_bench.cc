// Loading a roster file against the cost of reading it, on investor files
// of 10,000, 100,000 and 1,000,000 lines, with LF ends and with CR LF ends,
// each measured in this one run on the same warm file:
//   - LoadFromFile of a fresh feed against `wc -l` (a child process, as an
//     operator would run it; goal: at most 3), and against reading the
//     file and counting
//     its line feeds in-process: the work of `wc -l` without its process
//     start, which dominates `wc -l` on small files (no row: "wc -l of an
//     empty file" times that start);
//   - the next LoadFromFile of a feed that has loaded before (the day's
//     load of a running module, a load again after an append), which reads
//     into the blocks it kept, against `wc -l` (goal at 4,000,000 lines:
//     at most 1.5), at the sizes above and at 4,000,000 lines (some 230 MB),
//     beside a fresh feed's load there (no goal: the process's first load of a
//     file pays for fresh pages);
//   - the load's peak heap against the file size (goal: at most 1.5), heap
//     bytes live at the peak, counted by a replaced operator new;
//   - its peak resident set against the file size (goal: at most 1.5): the
//     high-water mark of a child process that only loads, less that of a
//     child that does everything but the load;
//   - no row: the plain way (fgets, one heap string a line) against
//     `wc -l`.
//
// Usage: tavrink_roster_load_bench [--dir D] [Google Benchmark's options]
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "host_link/wire.h"
#include "roster_feed/deal_jyxx.h"

namespace {

using namespace tavrink_bench;

const int kRuns = 7;  // side-by-side pairs per size
std::string g_strSelf;

// Runs args as a child process and waits for it: true when it exited with
// 0. Its output goes to *pOutput when given, else it is discarded.
bool RunChild(const std::vector<std::string>& args, std::string* pOutput) {
  return RunProgram(args[0],
                    std::vector<std::string>(args.begin() + 1, args.end()),
                    nullptr, pOutput) == 0;
}

// The file of the benchmark running, made anew when its size or line ends
// change, and checked before any timing: every line held.
struct RosterFile {
  int nLines = 0;
  bool bCrLf = false;
  size_t nBytes = 0;
  std::string strPath = TempPath("investors.tsv");
  ~RosterFile() { remove(strPath.c_str()); }
};

const RosterFile& FileFor(const benchmark::State& state, bool bCrLf) {
  static RosterFile file;
  const int nLines = static_cast<int>(state.range(0));
  if (file.nLines == nLines && file.bCrLf == bCrLf) return file;
  file.nBytes = WriteInvestorFile(file.strPath, nLines, bCrLf);
  CRosterLines lines;
  FILE* f = fopen(file.strPath.c_str(), "rb");
  if (f == nullptr || lines.ReadFrom(f) != ROSTER_READ_OK ||
      lines.Count() != nLines)
    Fail("the roster file's lines were not all held");
  fclose(f);
  file.nLines = nLines;
  file.bCrLf = bCrLf;
  return file;
}

// One load through the feed, as the coordinator makes it.
bool Load(const RosterFile& file) {
  PathConfig config(file.strPath);
  CDealJyxx feed(&config, kInvestorFileKey);
  return feed.LoadFromFile() == 0;
}

bool Wc(const RosterFile& file) {
  return RunChild({"wc", "-l", file.strPath}, nullptr);
}

// Line feeds in p[0, n), counted in byte-wide lanes that the compiler
// turns into vector compares, as wc's own count is vectorised: 32 lanes of
// at most 255 each, then summed.
long long CountInBlock(const char* p, size_t n) {
  const size_t kLanes = 32, kRows = 255;
  long long nTotal = 0;
  size_t i = 0;
  for (; i + kLanes * kRows <= n; i += kLanes * kRows) {
    unsigned char lanes[kLanes] = {};
    for (size_t row = 0; row < kRows; ++row)
      for (size_t lane = 0; lane < kLanes; ++lane)
        lanes[lane] += p[i + row * kLanes + lane] == '\n';
    for (size_t lane = 0; lane < kLanes; ++lane) nTotal += lanes[lane];
  }
  for (; i < n; ++i) nTotal += p[i] == '\n';
  return nTotal;
}

// What `wc -l` does, without its process start: the file read in blocks
// that stay in the core's cache, and its line feeds counted.
bool CountLineFeeds(const RosterFile& file) {
  const int fd = open(file.strPath.c_str(), O_RDONLY);
  if (fd < 0) return false;
  static char block[128 << 10];
  long long nLines = 0;
  ssize_t n;
  while ((n = read(fd, block, sizeof(block))) > 0)
    nLines += CountInBlock(block, static_cast<size_t>(n));
  close(fd);
  return n == 0 && nLines == file.nLines;
}

// The plain way: the same rule with fgets and one heap string a line.
bool LoadPlain(const RosterFile& file) {
  std::vector<std::string> lines;
  FILE* f = fopen(file.strPath.c_str(), "rb");
  if (f == nullptr) return false;
  char piece[1024];
  while (fgets(piece, sizeof(piece), f) != nullptr) {
    if (char* p = strrchr(piece, '\n')) *p = 0;
    if (char* p = strrchr(piece, '\r')) *p = 0;
    if (piece[0] != 0) lines.push_back(piece);
  }
  fclose(f);
  return lines.size() == static_cast<size_t>(file.nLines);
}

// What a time row measures the load against.
struct Reference {
  const char* pName;
  bool (*pRun)(const RosterFile&);
  double dGoal;
};

// The next load of a feed that has loaded the file twice before: the
// second load made the blocks that it now reads into.
void BM_NextLoadTime(benchmark::State& state, bool bCrLf, double dGoal) {
  const RosterFile& file = FileFor(state, bCrLf);
  PathConfig config(file.strPath);
  CDealJyxx feed(&config, kInvestorFileKey);
  if (feed.LoadFromFile() != 0 || feed.LoadFromFile() != 0)
    Fail("LoadFromFile failed");
  const Seconds s = TimeSideBySide(
      state, [&] { return feed.LoadFromFile() == 0; },
      [&] { return Wc(file); });
  SetRow(state, "next LoadFromFile", s.dMeasured * 1e3, "wc -l",
         s.dAgainst * 1e3, kMs, dGoal);
}

void BM_LoadTime(benchmark::State& state, bool bCrLf, Reference reference) {
  const RosterFile& file = FileFor(state, bCrLf);
  const Seconds s = TimeSideBySide(
      state, [&] { return Load(file); }, [&] { return reference.pRun(file); });
  SetRow(state, "LoadFromFile", s.dMeasured * 1e3, reference.pName,
         s.dAgainst * 1e3, kMs, reference.dGoal);
}

// The peak of live bytes while one feed loads, above what was live before.
// The feed's lines stay live until it is deleted, so the peak covers the
// load and what it keeps.
void BM_LoadHeap(benchmark::State& state, bool bCrLf) {
  const RosterFile& file = FileFor(state, bCrLf);
  size_t nPeak = 0;
  for (auto _ : state) {
    PathConfig config(file.strPath);
    CDealJyxx* pFeed = new CDealJyxx(&config, kInvestorFileKey);
    const size_t nBase = HeapLive();
    ResetHeapPeak();
    if (pFeed->LoadFromFile() != 0) Fail("LoadFromFile failed");
    nPeak = HeapPeak() - nBase;
    delete pFeed;
  }
  SetRow(state, "peak heap", nPeak, "file", file.nBytes, kBytes, 1.5);
}

// A child of this program that loads the file (--child-load) or does all
// but that (--child-idle), then prints the high-water mark of its resident
// set in KiB, which unlike a child's resource usage begins anew at exec.
int ChildMain(const char* pMode, const std::string& path) {
  PathConfig config(path);
  CDealJyxx feed(&config, kInvestorFileKey);
  if (strcmp(pMode, "--child-load") == 0 && feed.LoadFromFile() != 0) return 1;
  FILE* f = fopen("/proc/self/status", "r");
  char line[256];
  while (f != nullptr && fgets(line, sizeof(line), f) != nullptr)
    if (strncmp(line, "VmHWM:", 6) == 0) printf("%ld\n", atol(line + 6));
  return f != nullptr && fclose(f) == 0 ? 0 : 1;
}

void BM_LoadResident(benchmark::State& state, bool bCrLf) {
  const RosterFile& file = FileFor(state, bCrLf);
  double dBytes = 0;
  for (auto _ : state) {
    std::string strLoad, strIdle;
    if (!RunChild({g_strSelf, "--child-load", file.strPath}, &strLoad) ||
        !RunChild({g_strSelf, "--child-idle", file.strPath}, &strIdle))
      Fail("a child that loads the roster file failed");
    dBytes = (atol(strLoad.c_str()) - atol(strIdle.c_str())) * 1024.0;
  }
  SetRow(state, "peak resident set", dBytes, "file", file.nBytes, kBytes, 1.5);
}

// No row: the plain way against `wc -l`, for comparison.
void BM_Plain(benchmark::State& state, bool bCrLf) {
  const RosterFile& file = FileFor(state, bCrLf);
  const Seconds s = TimeSideBySide(
      state, [&] { return LoadPlain(file); }, [&] { return Wc(file); });
  state.counters["ratio to wc -l"] = s.dMeasured / s.dAgainst;
}

// No row: the process start of `wc -l`, on an empty file.
void BM_WcStart(benchmark::State& state) {
  const std::string strEmpty = TempPath("empty.tsv");
  fclose(fopen(strEmpty.c_str(), "wb"));
  for (auto _ : state)
    if (!RunChild({"wc", "-l", strEmpty}, nullptr)) Fail("wc -l failed");
  remove(strEmpty.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && strncmp(argv[1], "--child-", 8) == 0)
    return ChildMain(argv[1], argv[2]);
  char szSelf[4096];
  const ssize_t n = readlink("/proc/self/exe", szSelf, sizeof(szSelf) - 1);
  if (n <= 0) return 1;
  g_strSelf.assign(szSelf, static_cast<size_t>(n));

  for (bool bCrLf : {false, true}) {
    const std::string strName =
        std::string("roster load, ") + (bCrLf ? "CR LF" : "LF") + " ends";
    const char* pName = strName.c_str();
    auto Register = [&](auto fn, auto... args) {
      return Sizes(benchmark::RegisterBenchmark(pName, fn, bCrLf, args...),
                   "lines", 10000)
          ->Unit(benchmark::kMillisecond);
    };
    SideBySide(Register(BM_LoadTime, Reference{"wc -l", &Wc, 3.0}), kRuns);
    SideBySide(Register(BM_NextLoadTime, 0.0), kRuns);
    SideBySide(Register(BM_LoadTime,
                        Reference{"in-process line count", &CountLineFeeds, 0}),
               kRuns);
    Once(Register(BM_LoadHeap));
    Once(Register(BM_LoadResident));
    SideBySide(Register(BM_Plain), 3);
  }
  // The largest investor file of a day: a fresh feed's load and a running
  // feed's next load, each beside `wc -l`.
  const char* pLargest = "roster load, LF ends, largest day";
  SideBySide(benchmark::RegisterBenchmark(pLargest, BM_LoadTime, false,
                                          Reference{"wc -l", &Wc, 0})
                 ->ArgName("lines")
                 ->Arg(4000000)
                 ->Unit(benchmark::kMillisecond),
             kRuns);
  SideBySide(benchmark::RegisterBenchmark(pLargest, BM_NextLoadTime, false, 1.5)
                 ->ArgName("lines")
                 ->Arg(4000000)
                 ->Unit(benchmark::kMillisecond),
             kRuns);
  benchmark::RegisterBenchmark("wc -l of an empty file", BM_WcStart)
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond);
  return RunBenchmarks(argc, argv, nullptr);
}
