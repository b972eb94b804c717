// What the benchmarks share: heap accounting through a replaced operator
// new, the host's configuration as far as a feed asks it, the files they
// generate, the side-by-side timing, and the rows of the summary table that
// bench/summary.py prints from Google Benchmark's JSON output.
#ifndef TAVRINK_BENCH_BENCH_SUPPORT_H_
#define TAVRINK_BENCH_BENCH_SUPPORT_H_

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

#include "host_link/host_api.h"

namespace tavrink_bench {

// Every operator new and delete of the process goes through bench_support.cc:
// the module's code, TinyXML and the stand-in messaging library allocate
// through it too, whether linked in or loaded. Blocks from malloc are not
// seen. Single-threaded, like the module.
size_t HeapLive();      // bytes held in operator new blocks now
size_t HeapPeak();      // the most held at once since ResetHeapPeak
void ResetHeapPeak();   // starts a new peak from what is held now
size_t HeapNewCalls();  // operator new calls since the process began

// Answers every string lookup with one path, every integer lookup with its
// default: all a feed constructed on its own asks.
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

// Ends the program with a message: a check before timing failed, or the
// work measured was not all done. scripts/bench.sh then fails too.
[[noreturn]] void Fail(const std::string& strWhat);

// Runs strProgram (a path, or a name looked for on PATH) with vecArgs, its
// standard error to /dev/null and its standard output to *pOutput when
// given, else to /dev/null; its exit code (-1 when it did not exit), and
// its peak resident set in bytes in *pPeak when given.
int RunProgram(const std::string& strProgram, std::vector<std::string> vecArgs,
               double* pPeak = nullptr, std::string* pOutput = nullptr);

// A path in the folder of --dir (default /tmp), unique to this process.
std::string TempPath(const std::string& strStem);

// Each writer replaces the file and returns its size in bytes.
// An investor file: about 58 bytes a line, identifier, agency number, a
// double-byte name (GBK) with a Latin tail of varying length, a type.
size_t WriteInvestorFile(const std::string& path, int nLines, bool bCrLf);
// A trader file: identifier, double-byte name (GBK), agency number.
size_t WriteTraderFile(const std::string& path, int nLines);
// A member file as the market publishes it: members in no particular
// order, six-digit identifiers, Chinese short and full names of varying
// length (UTF-8), indented.
size_t WriteMemberFile(const std::string& path, int nMembers);

// pugixml, the fastest peer of the member load: its load_file with its
// default options, and a walk of every child of every member element,
// touching every text; false when the file does not load.
bool PugixmlLoadAndWalk(const std::string& path);

typedef std::chrono::steady_clock Clock;

// The seconds run() takes; run returns false when it did not do the whole
// work. One that times itself, to leave out its own set-up, returns its
// seconds instead, negative when it did not do the whole work.
template <typename Run>
double SecondsOf(Run& run) {
  if constexpr (std::is_floating_point<decltype(run())>::value) {
    return run();
  } else {
    const Clock::time_point t0 = Clock::now();
    if (!run()) return -1;
    return std::chrono::duration<double>(Clock::now() - t0).count();
  }
}

// The side-by-side measurement every time row rests on: each iteration runs
// measured() and against(), each timed on its own (SecondsOf), and hands
// Google Benchmark the measured one's time (the benchmark uses manual
// time), so that whatever the machine does meanwhile strikes both. Which
// runs first alternates from pair to pair (also across the repetitions of
// a benchmark), so that neither gains from what the other leaves behind. Ends
// the program when either did not do the whole work. The mean seconds of each
// per iteration.
struct Seconds {
  double dMeasured, dAgainst;
};
template <typename Measured, typename Against>
Seconds TimeSideBySide(benchmark::State& state, Measured measured,
                       Against against) {
  Seconds sum = {0, 0};
  static unsigned s_nPairs = 0;
  for (auto _ : state) {
    double d, dAgainst;
    if (s_nPairs++ % 2 == 0) {
      d = SecondsOf(measured);
      dAgainst = SecondsOf(against);
    } else {
      dAgainst = SecondsOf(against);
      d = SecondsOf(measured);
    }
    if (d < 0 || dAgainst < 0)
      Fail(std::string(d < 0 ? "the module" : "the reference") +
           " did not do the whole work at size " +
           std::to_string(state.range(0)));
    sum.dMeasured += d;
    sum.dAgainst += dAgainst;
    state.SetIterationTime(d);
  }
  const double n = static_cast<double>(state.iterations());
  return {sum.dMeasured / n, sum.dAgainst / n};
}

// A benchmark that calls SetRow makes one row of the summary table per size:
//   | <name> | <size> | <measured> <value> | <against> <value> | ratio | goal |
// from its name, its argument ("lines:10000" as "10,000 lines"), its label
// ("measured|against|unit") and its counters "measured", "against",
// "ratio" and "goal" (the ratio at most; none when 0). Of a repeated
// benchmark the medians count. A growth goal adds one more row after the
// sizes: the ratio at the largest size against that at the smallest, at
// most dGrowthGoal.
extern const char kMs[];        // "ms", two decimals
extern const char kNsRecord[];  // "ns/record", no decimals
extern const char kBytes[];     // bytes, printed as KiB or MiB
void SetRow(benchmark::State& state, const char* pMeasured, double dMeasured,
            const char* pAgainst, double dAgainst, const char* pUnit,
            double dGoal = 0, double dGrowthGoal = 0);

// Registration: a time row's benchmark runs nRuns repetitions of one
// side-by-side iteration each and reports their medians; a memory row's
// runs once. Sizes: base, 10 and 100 times that, named (e.g. "lines").
typedef benchmark::internal::Benchmark Benchmark;
Benchmark* SideBySide(Benchmark* p, int nRuns);
Benchmark* Once(Benchmark* p);
Benchmark* Sizes(Benchmark* p, const char* pName, int nBase);

// Google Benchmark's main with the options every benchmark takes: --dir D
// (where the files go) and Google Benchmark's own. pOption, when given, is
// offered every other option that has a value after it, and returns true
// when it took the two.
int RunBenchmarks(int argc, char** argv,
                  bool (*pOption)(const char* pName, const char* pValue));

}  // namespace tavrink_bench

#endif  // TAVRINK_BENCH_BENCH_SUPPORT_H_
