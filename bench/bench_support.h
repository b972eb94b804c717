// What the benchmarks share: heap accounting through a replaced operator
// new, the host's configuration as far as a feed asks it, order statistics
// of repeated timings, the files they generate, and the summary rows that
// scripts/bench.sh gathers into one table.
#ifndef TAVRINK_BENCH_BENCH_SUPPORT_H_
#define TAVRINK_BENCH_BENCH_SUPPORT_H_

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "host_link/host_api.h"

namespace tavrink_bench {

// ---- Heap accounting ------------------------------------------------------
// Every operator new and delete of the process goes through bench_support.cc:
// the module's code, TinyXML and the stand-in messaging library allocate
// through it too, whether linked in or loaded. Blocks from malloc are not
// seen. Single-threaded, like the module.

// Bytes held in operator new blocks now.
size_t HeapLive();
// The most bytes held at once since the last ResetHeapPeak.
size_t HeapPeak();
// Starts a new peak from what is held now.
void ResetHeapPeak();
// operator new calls since the process began.
size_t HeapNewCalls();

// ---- Timing ---------------------------------------------------------------

typedef std::chrono::steady_clock Clock;

double MsSince(Clock::time_point t0);
double NsSince(Clock::time_point t0);
// Of a non-empty series.
double Median(std::vector<double> v);
double Fastest(const std::vector<double>& v);

// ---- The host's configuration ---------------------------------------------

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

// ---- Generated files --------------------------------------------------------
// Each writer replaces the file and returns its size in bytes; it ends the
// program when the file cannot be written.

// An investor file: about 58 bytes a line, identifier, agency number, a
// double-byte name (GBK) with a Latin tail of varying length, a type.
size_t WriteInvestorFile(const std::string& path, int nLines, bool bCrLf);
// A trader file: identifier, double-byte name (GBK), agency number.
size_t WriteTraderFile(const std::string& path, int nLines);
// A member file as the market publishes it: members in no particular
// order, six-digit identifiers, Chinese short and full names of varying
// length (UTF-8), indented.
size_t WriteMemberFile(const std::string& path, int nMembers);

// ---- Output -----------------------------------------------------------------

// 1000000 as "1,000,000".
std::string Thousands(long long n);
// "%.*f" as a string.
std::string Fixed(double d, int nDecimals);
// Bytes as "12.3 MiB", or "456 KiB" below one MiB.
std::string Size(double dBytes);

// The rows one benchmark adds to the common table (Markdown):
//   | benchmark | size | measured | against | ratio | goal |
// Rows are written ordered by their group, then in the order added, so that
// the sizes of one measurement stand together.
class CSummary {
 public:
  // Appends to strPath when Write is called; an empty path writes nothing.
  explicit CSummary(const std::string& strPath) : m_strPath(strPath) {}
  // A row whose ratio should be at most dGoal (> 0): its goal column says
  // "≤ dGoal, met" or "≤ dGoal, MISSED". With dGoal 0 the column is empty.
  void Add(int iGroup, const std::string& strBenchmark,
           const std::string& strSize, const std::string& strMeasured,
           const std::string& strAgainst, double dRatio, double dGoal);
  // False when the file cannot be written.
  bool Write() const;

 private:
  struct Row {
    int iGroup;
    std::string strLine;
  };
  std::string m_strPath;
  std::vector<Row> m_vecRows;
};

}  // namespace tavrink_bench

#endif  // TAVRINK_BENCH_BENCH_SUPPORT_H_
