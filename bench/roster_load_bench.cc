// Loading a roster file against the cost of reading it: generates investor
// files of 10,000, 100,000 and 1,000,000 lines (LF ends, and once more with
// CR LF ends), then prints for each, measured in this one run on the same
// warm file,
//   - the time of `wc -l` (a child process, as an operator would run it),
//   - the time of the feed's LoadFromFile, and its ratio to `wc -l`,
//   - the time of reading the file and counting its line feeds in-process,
//     the work of `wc -l` without its process start, which dominates `wc -l`
//     on small files,
//   - the time of the plain way (fgets per line, one heap string per line),
//   - the load's peak memory against the file size, measured two ways:
//     heap bytes live at the peak, counted by a replaced operator new, and
//     the maximum resident set of a child process that only loads, less
//     that of a child that does everything but the load.
// Goals: the load at most 3 times `wc -l`, its peak at most 1.5 times the
// file size.
//
// Usage: tavrink_roster_load_bench [--lines N] [--repeat R] [--dir D]
//                                  [--summary FILE]
// --lines measures that one size; --summary appends the table rows of
// scripts/bench.sh to FILE.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "host_link/host_api.h"
#include "roster_feed/deal_jyxx.h"

extern char** environ;

namespace {

using namespace tavrink_bench;

// Runs argv as a child process; returns its wall time in ms. Its output
// goes to *pOutput when given, else it is discarded.
double RunChild(const std::vector<std::string>& args, std::string* pOutput) {
  std::vector<char*> argv;
  for (const std::string& a : args)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int fds[2] = {-1, -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (pOutput != nullptr && pipe(fds) == 0) {
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  }
  const Clock::time_point t0 = Clock::now();
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) !=
      0) {
    perror(argv[0]);
    exit(1);
  }
  if (pOutput != nullptr && fds[1] >= 0) {
    close(fds[1]);
    char buf[256];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof(buf))) > 0) pOutput->append(buf, n);
    close(fds[0]);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  const double ms = MsSince(t0);
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    fprintf(stderr, "%s failed\n", argv[0]);
    exit(1);
  }
  return ms;
}

// The high-water mark of this process's resident set, in KiB. Unlike the
// resource usage of a child, it begins anew at exec.
long PeakResidentKiB() {
  FILE* f = fopen("/proc/self/status", "r");
  if (f == nullptr) return -1;
  char line[256];
  long n = -1;
  while (fgets(line, sizeof(line), f) != nullptr)
    if (strncmp(line, "VmHWM:", 6) == 0) n = atol(line + 6);
  fclose(f);
  return n;
}

// One load through the feed, as the coordinator makes it.
int LoadOnce(const std::string& path) {
  PathConfig config(path);
  CDealJyxx feed(&config, "bondinvestorinfo");
  return feed.LoadFromFile();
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
long long CountLineFeeds(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return -1;
  static char block[128 << 10];
  long long nLines = 0;
  ssize_t n;
  while ((n = read(fd, block, sizeof(block))) > 0)
    nLines += CountInBlock(block, static_cast<size_t>(n));
  close(fd);
  return n < 0 ? -1 : nLines;
}

// The plain way, for reference: the same rule with fgets and one heap
// string per line.
size_t LoadPlain(const std::string& path) {
  std::vector<std::string> lines;
  FILE* f = fopen(path.c_str(), "rb");
  char piece[1024];
  while (fgets(piece, sizeof(piece), f) != nullptr) {
    if (char* p = strrchr(piece, '\n')) *p = 0;
    if (char* p = strrchr(piece, '\r')) *p = 0;
    if (piece[0] != 0) lines.push_back(piece);
  }
  fclose(f);
  return lines.size();
}

// A child that loads the file (--child-load) or does all but that
// (--child-idle), then prints its peak resident set in KiB.
int ChildMain(const char* pMode, const std::string& path) {
  PathConfig config(path);
  CDealJyxx feed(&config, "bondinvestorinfo");
  if (strcmp(pMode, "--child-load") == 0 && feed.LoadFromFile() != 0) return 1;
  printf("%ld\n", PeakResidentKiB());
  return 0;
}

// Groups of the summary rows, per line end (CR LF adds kCrLfGroups).
enum {
  kGroupWc = 0,
  kGroupCount = 1,
  kGroupHeap = 2,
  kGroupResident = 3,
  kCrLfGroups = 4
};

void Measure(const std::string& self, const std::string& path, int nLines,
             bool bCrLf, int nRepeat, CSummary* pSummary) {
  const size_t nBytes = WriteInvestorFile(path, nLines, bCrLf);
  const std::string empty = path + ".empty";
  fclose(fopen(empty.c_str(), "wb"));

  // Check the load before timing it: every line held, none lost.
  {
    CRosterLines lines;
    FILE* f = fopen(path.c_str(), "rb");
    if (lines.ReadFrom(f) != ROSTER_READ_OK || lines.Count() != nLines) {
      fprintf(stderr, "load check failed: %d lines\n", lines.Count());
      exit(1);
    }
    fclose(f);
  }
  RunChild({"wc", "-l", path}, nullptr);  // warms the page cache

  std::vector<double> vecWc, vecStart, vecLoad, vecCount, vecPlain;
  for (int r = 0; r < nRepeat; ++r) {
    vecWc.push_back(RunChild({"wc", "-l", path}, nullptr));
    vecStart.push_back(RunChild({"wc", "-l", empty}, nullptr));
    Clock::time_point t0 = Clock::now();
    if (LoadOnce(path) != 0) exit(1);
    vecLoad.push_back(MsSince(t0));
    t0 = Clock::now();
    if (CountLineFeeds(path) != nLines) exit(1);
    vecCount.push_back(MsSince(t0));
  }
  for (int r = 0; r < std::max(1, nRepeat / 3); ++r) {
    Clock::time_point t0 = Clock::now();
    if (LoadPlain(path) != static_cast<size_t>(nLines)) exit(1);
    vecPlain.push_back(MsSince(t0));
  }

  // Heap: the peak of live bytes while one feed loads, above what was live
  // before. The feed's lines stay live until it is deleted, so the peak
  // covers the load and what it keeps.
  size_t nHeap;
  {
    PathConfig config(path);
    CDealJyxx* pFeed = new CDealJyxx(&config, "bondinvestorinfo");
    const size_t nBase = HeapLive();
    ResetHeapPeak();
    if (pFeed->LoadFromFile() != 0) exit(1);
    nHeap = HeapPeak() - nBase;
    delete pFeed;
  }
  std::string strLoad, strIdle;
  RunChild({self, "--child-load", path}, &strLoad);
  RunChild({self, "--child-idle", path}, &strIdle);
  const double dRss = (atol(strLoad.c_str()) - atol(strIdle.c_str())) * 1024.0;

  const double mb = 1024.0 * 1024.0;
  printf("\n%s ends: %d lines, %zu bytes (%.1f MiB); %d runs each\n",
         bCrLf ? "CR LF" : "LF", nLines, nBytes, nBytes / mb, nRepeat);
  printf("  %-44s %9s %9s   %s\n", "", "median", "fastest",
         "ratio to wc -l (median, fastest)");
  const double wc = Median(vecWc), wcMin = Fastest(vecWc);
  const struct {
    const char* pName;
    const std::vector<double>* pTimes;
  } rows[] = {{"wc -l", &vecWc},
              {"wc -l of an empty file (process start)", &vecStart},
              {"LoadFromFile", &vecLoad},
              {"read and count line feeds, in-process", &vecCount},
              {"fgets and a heap string per line", &vecPlain}};
  for (const auto& row : rows) {
    const double med = Median(*row.pTimes), min = Fastest(*row.pTimes);
    printf("  %-44s %6.1f ms %6.1f ms   %5.2f  %5.2f\n", row.pName, med, min,
           med / wc, min / wcMin);
  }
  const double load = Median(vecLoad), count = Median(vecCount);
  printf("  %-44s %25.2f  %5.2f   (median, fastest)\n",
         "LoadFromFile against the in-process count", load / count,
         Fastest(vecLoad) / Fastest(vecCount));
  printf("  %-44s %6.1f MiB             %5.2f x file size\n",
         "peak heap of the load (counted operator new)", nHeap / mb,
         nHeap / static_cast<double>(nBytes));
  printf("  %-44s %6.1f MiB             %5.2f x file size\n",
         "peak resident set, loading less idle child", dRss / mb,
         dRss / static_cast<double>(nBytes));

  const std::string strName =
      std::string("roster load, ") + (bCrLf ? "CR LF" : "LF") + " ends";
  const std::string strSize = Thousands(nLines) + " lines";
  const std::string strFile = "file " + Size(static_cast<double>(nBytes));
  const int iBase = bCrLf ? kCrLfGroups : 0;
  pSummary->Add(iBase + kGroupWc, strName, strSize,
                "LoadFromFile " + Fixed(load, 2) + " ms",
                "wc -l " + Fixed(wc, 2) + " ms", load / wc, 3.0);
  pSummary->Add(iBase + kGroupCount, strName, strSize,
                "LoadFromFile " + Fixed(load, 2) + " ms",
                "in-process line count " + Fixed(count, 2) + " ms",
                load / count, 0);
  pSummary->Add(iBase + kGroupHeap, strName, strSize,
                "peak heap " + Size(static_cast<double>(nHeap)), strFile,
                nHeap / static_cast<double>(nBytes), 1.5);
  pSummary->Add(iBase + kGroupResident, strName, strSize,
                "peak resident set " + Size(dRss), strFile,
                dRss / static_cast<double>(nBytes), 1.5);
  remove(empty.c_str());
  remove(path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && strncmp(argv[1], "--child-", 8) == 0)
    return ChildMain(argv[1], argv[2]);
  std::vector<int> vecLines = {10000, 100000, 1000000};
  int nRepeat = 7;
  std::string dir = "/tmp";
  std::string strSummary;
  bool bUsage = argc % 2 == 0;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (strcmp(argv[i], "--lines") == 0) {
      vecLines = {atoi(argv[i + 1])};
    } else if (strcmp(argv[i], "--repeat") == 0) {
      nRepeat = atoi(argv[i + 1]);
    } else if (strcmp(argv[i], "--dir") == 0) {
      dir = argv[i + 1];
    } else if (strcmp(argv[i], "--summary") == 0) {
      strSummary = argv[i + 1];
    } else {
      bUsage = true;
    }
  }
  if (bUsage || vecLines[0] <= 0 || nRepeat <= 0) {
    fprintf(stderr,
            "usage: %s [--lines N] [--repeat R] [--dir D] [--summary FILE]\n",
            argv[0]);
    return 2;
  }
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
  if (n <= 0) return 1;
  self[n] = 0;
  const std::string path =
      dir + "/tavrink_bench_investors_" + std::to_string(getpid()) + ".tsv";
  CSummary summary(strSummary);
  for (int nLines : vecLines) {
    Measure(self, path, nLines, false, nRepeat, &summary);
    Measure(self, path, nLines, true, nRepeat, &summary);
  }
  return summary.Write() ? 0 : 1;
}
