// Loading a roster file against the cost of reading it: generates an
// investor file of a million lines (LF ends, and once more with CR LF ends),
// then prints, measured in this one run on the same warm file,
//   - the time of `wc -l` (a child process, as an operator would run it),
//   - the time of the feed's LoadFromFile, and its ratio to `wc -l`,
//   - the time of the plain way (fgets per line, one heap string per line),
//   - the load's peak memory against the file size, measured two ways:
//     heap bytes live at the peak, counted by a replaced operator new, and
//     the maximum resident set of a child process that only loads, less
//     that of a child that does everything but the load.
//
// Usage: tavrink_roster_load_bench [--lines N] [--repeat R] [--dir D]
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "plugin/host_api.h"
#include "roster_feed/deal_jyxx.h"

extern char** environ;

// ---- Heap accounting ------------------------------------------------------
// Every operator new of the process (the module's code included, as it is
// linked in) goes through here; a header keeps each block's size.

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
// Large blocks are aligned allocations: counted the same way.
void* operator new(size_t n, std::align_val_t a,
                   const std::nothrow_t&) noexcept {
  const size_t nAlign = static_cast<size_t>(a);
  char* p = static_cast<char*>(
      aligned_alloc(nAlign, (n + 2 * nAlign - 1) / nAlign * nAlign));
  if (p == nullptr) return nullptr;
  *reinterpret_cast<size_t*>(p) = n;
  g_nHeapLive += n;
  if (g_nHeapLive > g_nHeapPeak) g_nHeapPeak = g_nHeapLive;
  return p + nAlign;
}
void* operator new(size_t n, std::align_val_t a) {
  void* p = operator new(n, a, std::nothrow);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
void operator delete(void* pUser, std::align_val_t a) noexcept {
  if (pUser == nullptr) return;
  char* p = static_cast<char*>(pUser) - static_cast<size_t>(a);
  g_nHeapLive -= *reinterpret_cast<size_t*>(p);
  free(p);
}
void operator delete(void* p, size_t, std::align_val_t a) noexcept {
  operator delete(p, a);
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

typedef std::chrono::steady_clock Clock;

double MsSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double Fastest(const std::vector<double>& v) {
  return *std::min_element(v.begin(), v.end());
}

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

// An investor file of nLines lines, about 60 bytes each: identifiers,
// agency numbers, double-byte names of varying length, a type.
size_t WriteInvestorFile(const std::string& path, int nLines, bool bCrLf) {
  FILE* f = fopen(path.c_str(), "wb");
  if (f == nullptr) {
    perror(path.c_str());
    exit(1);
  }
  std::vector<char> out;
  out.reserve(1 << 20);
  unsigned seed = 12345;
  size_t nTotal = 0;
  char line[256];
  for (int i = 0; i < nLines; ++i) {
    seed = seed * 1103515245u + 12345u;
    const int nPad = static_cast<int>((seed >> 16) % 24);
    // "投资者" in GBK, then a Latin tail.
    int n = snprintf(line, sizeof(line),
                     "I%09d\tA%05d\t\xCD\xB6\xD7\xCA\xD5\xDF Investment %.*s"
                     "%06d\t%02d%s",
                     i, i % 100000, nPad, "Co Ltd Holdings Partners", i % 997,
                     i % 13, bCrLf ? "\r\n" : "\n");
    out.insert(out.end(), line, line + n);
    if (out.size() > (1 << 20) - 256) {
      fwrite(out.data(), 1, out.size(), f);
      nTotal += out.size();
      out.clear();
    }
  }
  fwrite(out.data(), 1, out.size(), f);
  nTotal += out.size();
  fclose(f);
  return nTotal;
}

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

void Measure(const std::string& self, const std::string& path, int nLines,
             bool bCrLf, int nRepeat) {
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

  std::vector<double> vecWc, vecStart, vecLoad, vecPlain;
  for (int r = 0; r < nRepeat; ++r) {
    vecWc.push_back(RunChild({"wc", "-l", path}, nullptr));
    vecStart.push_back(RunChild({"wc", "-l", empty}, nullptr));
    Clock::time_point t0 = Clock::now();
    if (LoadOnce(path) != 0) exit(1);
    vecLoad.push_back(MsSince(t0));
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
    const size_t nBase = g_nHeapLive;
    g_nHeapPeak = nBase;
    if (pFeed->LoadFromFile() != 0) exit(1);
    nHeap = g_nHeapPeak - nBase;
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
              {"fgets and a heap string per line", &vecPlain}};
  for (const auto& row : rows) {
    const double med = Median(*row.pTimes), min = Fastest(*row.pTimes);
    printf("  %-44s %6.1f ms %6.1f ms   %5.2f  %5.2f\n", row.pName, med, min,
           med / wc, min / wcMin);
  }
  printf("  %-44s %6.1f MiB             %5.2f x file size\n",
         "peak heap of the load (counted operator new)", nHeap / mb,
         nHeap / static_cast<double>(nBytes));
  printf("  %-44s %6.1f MiB             %5.2f x file size\n",
         "peak resident set, loading less idle child", dRss / mb,
         dRss / static_cast<double>(nBytes));
  remove(empty.c_str());
  remove(path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && strncmp(argv[1], "--child-", 8) == 0)
    return ChildMain(argv[1], argv[2]);
  int nLines = 1000000;
  int nRepeat = 7;
  std::string dir = "/tmp";
  for (int i = 1; i + 1 < argc; i += 2) {
    if (strcmp(argv[i], "--lines") == 0) nLines = atoi(argv[i + 1]);
    if (strcmp(argv[i], "--repeat") == 0) nRepeat = atoi(argv[i + 1]);
    if (strcmp(argv[i], "--dir") == 0) dir = argv[i + 1];
  }
  if (nLines <= 0 || nRepeat <= 0) {
    fprintf(stderr, "usage: %s [--lines N] [--repeat R] [--dir D]\n", argv[0]);
    return 2;
  }
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
  if (n <= 0) return 1;
  self[n] = 0;
  const std::string path =
      dir + "/tavrink_bench_investors_" + std::to_string(getpid()) + ".tsv";
  Measure(self, path, nLines, false, nRepeat);
  Measure(self, path, nLines, true, nRepeat);
  return 0;
}
