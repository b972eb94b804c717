// check and diff against run on the same day: generates a day of 3,000 members,
// 50,000 investors and 8,000 traders, then runs the built tavrink-host on
// it in this one run, the two commands alternating,
//   - run: one pass of the module, every record decoded and written as a
//     JSON line,
//   - check: the same pass, the host's own reading of the three files and
//     the comparison record by record, the report as JSON lines,
//   - diff: a pass for that day and one for the next, whose investor file
//     lost every 500th line, changed the type of as many others and gained
//     20 investors, the records met by key, the changes as JSON lines,
// and prints the median times side by side with their ratios to run (goals:
// check at most 2, diff at most 2.5). All write to /dev/null; each run is a
// whole process, as an operator starts it.
//
// Usage: tavrink_check_bench [--pairs P] [--dir D] [--summary FILE]
//                            [Google Benchmark flags]
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_support.h"

namespace {

using namespace tavrink_bench;

const int kMembers = 3000, kInvestors = 50000, kTraders = 8000;

// Runs the program with args, its output to /dev/null; ends the benchmark
// program when it cannot run or exits with another code than iExpected.
void RunHost(const std::vector<std::string>& vecArgs, int iExpected) {
  std::vector<char*> vecArgv;
  std::string strProgram = TAVRINK_HOST_PATH;
  vecArgv.push_back(&strProgram[0]);
  std::vector<std::string> vecCopy = vecArgs;
  for (std::string& strArg : vecCopy) vecArgv.push_back(&strArg[0]);
  vecArgv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = open("/dev/null", O_WRONLY);
    dup2(fd, 1);
    dup2(fd, 2);
    execv(vecArgv[0], vecArgv.data());
    _exit(127);
  }
  int iStatus = 0;
  if (pid < 0 || waitpid(pid, &iStatus, 0) != pid || !WIFEXITED(iStatus) ||
      WEXITSTATUS(iStatus) != iExpected) {
    fprintf(stderr, "%s %s did not exit with %d\n", TAVRINK_HOST_PATH,
            vecArgs[0].c_str(), iExpected);
    exit(1);
  }
}

void BM_Command(benchmark::State& state, std::vector<std::string> vecArgs) {
  for (auto _ : state) RunHost(vecArgs, 0);
}

// The next day's investor file: the day's lines but every 500th, every
// 500th from the 250th with its type changed, and 20 new investors.
size_t WriteNextInvestorFile(const std::string& strFrom,
                             const std::string& strTo) {
  FILE* pIn = fopen(strFrom.c_str(), "rb");
  FILE* pOut = fopen(strTo.c_str(), "wb");
  if (pIn == nullptr || pOut == nullptr) {
    fprintf(stderr, "cannot write %s\n", strTo.c_str());
    exit(1);
  }
  char szLine[512];
  size_t nBytes = 0;
  for (int i = 0; fgets(szLine, sizeof(szLine), pIn) != nullptr; ++i) {
    if (i % 500 == 0) continue;
    std::string strLine = szLine;
    if (i % 500 == 250) {
      // The type is the last field, before the line end.
      const size_t nTab = strLine.rfind('\t');
      if (nTab != std::string::npos) strLine.replace(nTab + 1, 2, "99");
    }
    nBytes += fwrite(strLine.data(), 1, strLine.size(), pOut);
  }
  for (int i = 0; i < 20; ++i) {
    const int n = snprintf(szLine, sizeof(szLine),
                           "J%09d\tA%05d\tNew Investor %02d\t01\r\n", i, i, i);
    nBytes += fwrite(szLine, 1, static_cast<size_t>(n), pOut);
  }
  fclose(pIn);
  if (fclose(pOut) != 0) {
    fprintf(stderr, "cannot write %s\n", strTo.c_str());
    exit(1);
  }
  return nBytes;
}

void WriteConfig(const std::string& strConfig, const std::string& strMembers,
                 const std::string& strInvestors,
                 const std::string& strTraders) {
  FILE* pConfig = fopen(strConfig.c_str(), "wb");
  if (pConfig == nullptr) {
    fprintf(stderr, "cannot write %s\n", strConfig.c_str());
    exit(1);
  }
  fprintf(pConfig,
          "[qarn]\nbondmbrinfo = %s\nbondinvestorinfo = %s\n"
          "bondtradeinfo = %s\n[exchange_enable]\ntavrink.dll_2_enable = 1\n",
          strMembers.c_str(), strInvestors.c_str(), strTraders.c_str());
  fclose(pConfig);
}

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
    return Median(it->second);
  }

 private:
  std::map<std::string, std::vector<double>> m_mapMs;
};

}  // namespace

int main(int argc, char** argv) {
  int nPairs = 5;
  std::string strDir = "/tmp";
  std::string strSummary;
  std::vector<char*> rest = {argv[0]};
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--pairs") == 0 && i + 1 < argc) {
      nPairs = std::max(1, atoi(argv[++i]));
    } else if (strcmp(argv[i], "--dir") == 0 && i + 1 < argc) {
      strDir = argv[++i];
    } else if (strcmp(argv[i], "--summary") == 0 && i + 1 < argc) {
      strSummary = argv[++i];
    } else {
      rest.push_back(argv[i]);
    }
  }

  const std::string strBase = strDir + "/tavrink_check_bench_" +
                              std::to_string(static_cast<long>(getpid()));
  const std::string strMembers = strBase + "_members.xml";
  const std::string strInvestors = strBase + "_investors.tsv";
  const std::string strTraders = strBase + "_traders.tsv";
  const std::string strConfig = strBase + ".ini";
  const size_t nBytes = WriteMemberFile(strMembers, kMembers) +
                        WriteInvestorFile(strInvestors, kInvestors, true) +
                        WriteTraderFile(strTraders, kTraders);
  WriteConfig(strConfig, strMembers, strInvestors, strTraders);
  const std::string strNextInvestors = strBase + "_next_investors.tsv";
  const std::string strNextConfig = strBase + "_next.ini";
  WriteNextInvestorFile(strInvestors, strNextInvestors);
  WriteConfig(strNextConfig, strMembers, strNextInvestors, strTraders);

  // The generated rosters name agencies that the members do not all send,
  // and their names may not fit: findings do not fail the day here.
  const std::vector<std::string> vecRun = {"run",      "--config", strConfig,
                                           "--format", "json",     "--output",
                                           "/dev/null"};
  const std::vector<std::string> vecCheck = {
      "check",    "--config",  strConfig,   "--format", "json",
      "--output", "/dev/null", "--fail-on", "never"};
  const std::vector<std::string> vecDiff = {
      "diff",     "--config", strConfig,  "--against", strNextConfig,
      "--format", "json",     "--output", "/dev/null"};
  // The three alternate, so that a drift of the machine strikes all alike.
  for (int i = 0; i < nPairs; ++i) {
    benchmark::RegisterBenchmark("run", BM_Command, vecRun)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
    benchmark::RegisterBenchmark("check", BM_Command, vecCheck)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
    benchmark::RegisterBenchmark("diff", BM_Command, vecDiff)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
  }
  int nArgs = static_cast<int>(rest.size());
  benchmark::Initialize(&nArgs, rest.data());
  CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  for (const std::string& strPath :
       {strMembers, strInvestors, strTraders, strConfig, strNextInvestors,
        strNextConfig})
    remove(strPath.c_str());

  const double msRun = reporter.MedianMs("run");
  const double msCheck = reporter.MedianMs("check");
  const double msDiff = reporter.MedianMs("diff");
  const std::string strSize = Thousands(kMembers) + " members, " +
                              Thousands(kInvestors) + " investors, " +
                              Thousands(kTraders) + " traders (" +
                              Size(static_cast<double>(nBytes)) + ")";
  printf("\na day of %s\n", strSize.c_str());
  printf("%-10s %10s %10s\n", "", "time ms", "ratio");
  printf("%-10s %10.1f %10s\n", "run", msRun, "1.00");
  if (msRun > 0) {
    printf("%-10s %10.1f %10.2f   (goal <= 2.00)\n", "check", msCheck,
           msCheck / msRun);
    printf("%-10s %10.1f %10.2f   (goal <= 2.50; two days)\n", "diff", msDiff,
           msDiff / msRun);
  }
  CSummary summary(strSummary);
  if (msRun > 0) {
    summary.Add(0, "check", strSize, "check " + Fixed(msCheck, 1) + " ms",
                "run " + Fixed(msRun, 1) + " ms", msCheck / msRun, 2.0);
    summary.Add(0, "diff", "two days of " + strSize,
                "diff " + Fixed(msDiff, 1) + " ms",
                "run " + Fixed(msRun, 1) + " ms", msDiff / msRun, 2.5);
  }
  return summary.Write() ? 0 : 1;
}
