/*
 * Counts heap use behind the global operators new and delete, writes generated test files, and
 * holds what the benchmark programs share for registering, running and reporting. The replaced
 * operators feed plain counters that the Heap functions read, so a caller takes HeapLive as its
 * base, calls ResetHeapPeak, works, and then reads HeapPeak. The file writers build their text in
 * memory from fixed seeds, so the same arguments give the same bytes. RunBenchmarks takes the
 * shared options off the command line before Google Benchmark sees the rest, and RunProgram starts
 * a child process and collects its output, exit code and peak memory.
 */
#include "bench/bench_support.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <pugixml.hpp>
#include <vector>

// Each block carries its size in a header in front of it; an aligned
// block keeps it one alignment unit in front, so that the pointer handed
// out keeps the alignment asked for. Only the plain and the aligned forms
// are replaced: the C++ runtime makes its array, nothrow and sized forms
// of them, so every block goes through these alike.

namespace {

// Constant-initialized, so allocations made while other static objects are being constructed
// already count.
size_t g_nHeapLive = 0;
size_t g_nHeapPeak = 0;
size_t g_nNewCalls = 0;
const size_t kHeader = alignof(std::max_align_t);
std::string g_strDir = "/tmp";

// A linear congruential step; unsigned overflow wraps by definition. The low bits of such a
// generator have short periods, so the upper 16 are returned, 0 to 65535.
unsigned NextRandom(unsigned* pSeed) {
  *pSeed = *pSeed * 1103515245u + 12345u;
  return *pSeed >> 16;
}

size_t WriteFile(const std::string& path, const std::string& strText) {
  FILE* f = fopen(path.c_str(), "wb");
  if (f == nullptr ||
      fwrite(strText.data(), 1, strText.size(), f) != strText.size() ||
      fclose(f) != 0)
    tavrink_bench::Fail("cannot write " + path);
  return strText.size();
}

}  // namespace

namespace {

// p is the raw block and n the size the caller asked for, so header and padding are not in the
// totals. A null p throws before any counter changes.
void* Counted(char* p, size_t n, size_t nOffset) {
  if (p == nullptr) throw std::bad_alloc();
  *reinterpret_cast<size_t*>(p) = n;
  ++g_nNewCalls;
  g_nHeapLive += n;
  if (g_nHeapLive > g_nHeapPeak) g_nHeapPeak = g_nHeapLive;
  return p + nOffset;
}

// nOffset must equal the one given to Counted for this block; otherwise both the size read and the
// pointer freed are wrong.
void Uncounted(void* pUser, size_t nOffset) {
  if (pUser == nullptr) return;
  char* p = static_cast<char*>(pUser) - nOffset;
  g_nHeapLive -= *reinterpret_cast<size_t*>(p);
  free(p);
}

// Never below kHeader, so the size always fits in front. New and delete both derive the offset
// from the alignment, which keeps them in step.
size_t Offset(std::align_val_t a) {
  return std::max(static_cast<size_t>(a), kHeader);
}

}  // namespace

void* operator new(size_t n) {
  return Counted(static_cast<char*>(malloc(n + kHeader)), n, kHeader);
}

void* operator new(size_t n, std::align_val_t a) {
  // aligned_alloc wants a multiple of the alignment.
  const size_t nOffset = Offset(a);
  // Rounds n + nOffset up to a multiple of nOffset: for n = 100 and nOffset = 64, 227 / 64 * 64 =
  // 192, which holds the 164 bytes needed.
  const size_t nTotal = (n + 2 * nOffset - 1) / nOffset * nOffset;
  return Counted(static_cast<char*>(aligned_alloc(nOffset, nTotal)), n,
                 nOffset);
}

void operator delete(void* p) noexcept { Uncounted(p, kHeader); }
void operator delete(void* p, size_t) noexcept { Uncounted(p, kHeader); }
void operator delete(void* p, std::align_val_t a) noexcept {
  Uncounted(p, Offset(a));
}
void operator delete(void* p, size_t, std::align_val_t a) noexcept {
  Uncounted(p, Offset(a));
}

extern char** environ;

namespace tavrink_bench {

size_t HeapLive() { return g_nHeapLive; }
size_t HeapPeak() { return g_nHeapPeak; }
void ResetHeapPeak() { g_nHeapPeak = g_nHeapLive; }
size_t HeapNewCalls() { return g_nNewCalls; }

// exit runs the destructors of static objects, but not those of objects on the stack.
void Fail(const std::string& strWhat) {
  fprintf(stderr, "benchmark failed: %s\n", strWhat.c_str());
  exit(1);
}

// RunBenchmarks sets the folder, so a path made before it parses --dir lies in the default one. A
// child process gets other names for the same stem and must be passed the full path.
std::string TempPath(const std::string& strStem) {
  return g_strDir + "/tavrink_bench_" +
         std::to_string(static_cast<long>(getpid())) + "_" + strStem;
}

size_t WriteInvestorFile(const std::string& path, int nLines, bool bCrLf) {
  std::string strText;
  unsigned seed = 12345;
  char line[256];
  for (int i = 0; i < nLines; ++i) {
    // 0 to 23, the number of bytes "%.*s" takes from the tail text. With CR LF a line is thus 47
    // to 70 bytes long while i has at most nine digits.
    const int nPad = static_cast<int>(NextRandom(&seed) % 24);
    // "投资者" in GBK, then a Latin tail.
    strText.append(
        line,
        snprintf(line, sizeof(line),
                 "I%09d\tA%05d\t\xCD\xB6\xD7\xCA\xD5\xDF Investment %.*s%06d\t"
                 "%02d%s",
                 i, i % 100000, nPad, "Co Ltd Holdings Partners", i % 997,
                 i % 13, bCrLf ? "\r\n" : "\n"));
  }
  return WriteFile(path, strText);
}

size_t WriteTraderFile(const std::string& path, int nLines) {
  std::string strText;
  unsigned seed = 54321;
  char line[256];
  for (int i = 0; i < nLines; ++i) {
    const int nPad = static_cast<int>(NextRandom(&seed) % 12);
    // "交易员" in GBK, then a Latin tail.
    strText.append(line, snprintf(line, sizeof(line),
                                  "T%07d\t\xBD\xBB\xD2\xD7\xD4\xB1 Trader "
                                  "%.*s%06d\tA%05d\n",
                                  i % 10000000, nPad, "Desk Room Floor",
                                  i % 9973, i % 100000));
  }
  return WriteFile(path, strText);
}

size_t WriteMemberFile(const std::string& path, int nMembers) {
  static const char* const kSyllables[] = {
      "中", "国", "工", "商", "农", "业", "建", "设", "交", "通", "招",
      "兴", "光", "大", "华", "夏", "民", "生", "浦", "发", "平", "安",
      "北", "京", "上", "海", "广", "州", "深", "圳", "证", "券", "信",
      "托", "基", "金", "保", "险", "投", "资", "管", "理", "财", "富"};
  const size_t nSyllables = sizeof(kSyllables) / sizeof(kSyllables[0]);
  std::string strText =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<MemberList>\n";
  unsigned seed = 12345;
  // The identifiers are distinct unless nMembers is a multiple of the prime 7919. With 10,000
  // members, i = 1 gives 107919 and i = 2 gives 105838.
  for (int i = 0; i < nMembers; ++i) {
    // A permutation of 0..nMembers-1 spread over six digits.
    const unsigned id =
        100000u +
        static_cast<unsigned>((static_cast<unsigned long long>(i) * 7919u) %
                              static_cast<unsigned>(nMembers));
    std::string shortName, name;
    // 2 to 6 syllables; the full name repeats them and adds 4 to 15 more before the fixed ending.
    const unsigned nShort = 2 + NextRandom(&seed) % 5;
    for (unsigned k = 0; k < nShort; ++k)
      shortName += kSyllables[NextRandom(&seed) % nSyllables];
    name = shortName;
    const unsigned nMore = 4 + NextRandom(&seed) % 12;
    for (unsigned k = 0; k < nMore; ++k)
      name += kSyllables[NextRandom(&seed) % nSyllables];
    name += "股份有限公司";
    char szId[16];
    snprintf(szId, sizeof(szId), "%06u", id);
    strText += "  <Member>\n    <MemberID>" + std::string(szId) +
               "</MemberID>\n    <MemberShortName>" + shortName +
               "</MemberShortName>\n    <MemberName>" + name +
               "</MemberName>\n  </Member>\n";
  }
  return WriteFile(path, strText + "</MemberList>\n");
}

bool PugixmlLoadAndWalk(const std::string& path) {
  pugi::xml_document doc;
  if (!doc.load_file(path.c_str())) return false;
  size_t nBytes = 0;
  for (pugi::xml_node member = doc.document_element().child("Member"); member;
       member = member.next_sibling())
    for (pugi::xml_node child = member.first_child(); child;
         child = child.next_sibling())
      nBytes += strlen(child.child_value());
  benchmark::DoNotOptimize(nBytes);
  // Also false when the file loads but no member has any text.
  return nBytes > 0;
}

const char kMs[] = "ms";
const char kNsRecord[] = "ns/record";
const char kBytes[] = "bytes";

// The label is joined with "|", so none of the three strings may contain one. dAgainst is a
// divisor and must not be 0.
void SetRow(benchmark::State& state, const char* pMeasured, double dMeasured,
            const char* pAgainst, double dAgainst, const char* pUnit,
            double dGoal, double dGrowthGoal) {
  state.SetLabel(std::string(pMeasured) + "|" + pAgainst + "|" + pUnit);
  state.counters["measured"] = dMeasured;
  state.counters["against"] = dAgainst;
  state.counters["ratio"] = dMeasured / dAgainst;
  if (dGoal > 0) state.counters["goal"] = dGoal;
  if (dGrowthGoal > 0) state.counters["growth goal"] = dGrowthGoal;
}

// Manual time is what makes the SetIterationTime of TimeSideBySide count. With one iteration per
// repetition, the aggregates are taken over nRuns separate pairs.
Benchmark* SideBySide(Benchmark* p, int nRuns) {
  return p->UseManualTime()
      ->Iterations(1)
      ->Repetitions(nRuns)
      ->ReportAggregatesOnly();
}

Benchmark* Once(Benchmark* p) { return p->Iterations(1); }

// Range fills in powers of the multiplier between its ends, so nBase should be a power of ten:
// 10000 gives 10000, 100000 and 1000000.
Benchmark* Sizes(Benchmark* p, const char* pName, int nBase) {
  return p->ArgName(pName)->RangeMultiplier(10)->Range(nBase, 100 * nBase);
}

int RunBenchmarks(int argc, char** argv,
                  bool (*pOption)(const char* pName, const char* pValue)) {
  std::vector<char*> vecRest = {argv[0]};
  for (int i = 1; i < argc; ++i) {
    const char* pValue = i + 1 < argc ? argv[i + 1] : nullptr;
    // A --dir without a value falls through to vecRest and ends as an unrecognized argument, exit
    // code 2.
    if (pValue != nullptr && strcmp(argv[i], "--dir") == 0) {
      g_strDir = argv[++i];
    } else if (pValue != nullptr && pOption != nullptr &&
               pOption(argv[i], pValue)) {
      ++i;
    } else {
      vecRest.push_back(argv[i]);
    }
  }
  int nRest = static_cast<int>(vecRest.size());
  // Initialize removes the flags it knows and lowers nRest, so what remains is unrecognized.
  benchmark::Initialize(&nRest, vecRest.data());
  if (benchmark::ReportUnrecognizedArguments(nRest, vecRest.data())) return 2;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

int RunProgram(const std::string& strProgram, std::vector<std::string> vecArgs,
               double* pPeak, std::string* pOutput) {
  std::string strPath = strProgram;
  std::vector<char*> vecArgv = {&strPath[0]};
  for (std::string& strArg : vecArgs) vecArgv.push_back(&strArg[0]);
  vecArgv.push_back(nullptr);
  // Spawned, not forked: a fork of a benchmark holding a day's files in
  // memory would charge the child's start with copying its page tables.
  int fds[2] = {-1, -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // When the pipe cannot be made, the output goes to /dev/null and *pOutput stays as it was.
  if (pOutput != nullptr && pipe(fds) == 0) {
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  if (posix_spawnp(&pid, vecArgv[0], &actions, nullptr, vecArgv.data(),
                   environ) != 0)
    pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end must be closed first, or read would never see the end of the output.
  // Reading comes before wait4 because a child blocked on a full pipe would never exit.
  if (fds[1] >= 0) {
    close(fds[1]);
    char buf[256];
    ssize_t n;
    while (pid > 0 && (n = read(fds[0], buf, sizeof(buf))) > 0)
      pOutput->append(buf, static_cast<size_t>(n));
    close(fds[0]);
  }
  int iStatus = 0;
  struct rusage usage = {};
  // A child ended by a signal also gives -1, and *pPeak is then left unset.
  if (pid <= 0 || wait4(pid, &iStatus, 0, &usage) != pid || !WIFEXITED(iStatus))
    return -1;
  // Linux gives ru_maxrss in KiB: 50,000 becomes 51,200,000 bytes.
  if (pPeak != nullptr) *pPeak = static_cast<double>(usage.ru_maxrss) * 1024;
  return WEXITSTATUS(iStatus);
}

}  // namespace tavrink_bench
