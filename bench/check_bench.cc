// check against run on the same day: a day of 3,000 members, 50,000
// investors and 8,000 traders, and the built tavrink-host run on it side by
// side in this one run:
//   - run: one pass of the module, every record decoded and written as a
//     JSON line,
//   - check: the same pass, the host's own reading of the three files and
//     the comparison record by record, the report as JSON lines.
// Goal: check at most twice as long as run. Both write to /dev/null; each
// run is a whole process, as an operator starts it.
//
// Usage: tavrink_check_bench [--dir D] [Google Benchmark flags]
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "host_link/wire.h"

namespace {

using namespace tavrink_bench;

const int kMembers = 3000, kInvestors = 50000, kTraders = 8000;
const int kRuns = 5;

// Runs the program with vecArgs, its output to /dev/null; true when it
// exited with 0.
bool RunHost(std::vector<std::string> vecArgs) {
  std::string strProgram = TAVRINK_HOST_PATH;
  std::vector<char*> vecArgv = {&strProgram[0]};
  for (std::string& strArg : vecArgs) vecArgv.push_back(&strArg[0]);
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
  return pid > 0 && waitpid(pid, &iStatus, 0) == pid && WIFEXITED(iStatus) &&
         WEXITSTATUS(iStatus) == 0;
}

// The generated day, written once: the three files and an INI naming them.
const std::string& DayConfig() {
  static const std::string s_strConfig = [] {
    const std::string strMembers = TempPath("check_members.xml");
    const std::string strInvestors = TempPath("check_investors.tsv");
    const std::string strTraders = TempPath("check_traders.tsv");
    const std::string strConfig = TempPath("check.ini");
    WriteMemberFile(strMembers, kMembers);
    WriteInvestorFile(strInvestors, kInvestors, true);
    WriteTraderFile(strTraders, kTraders);
    FILE* pConfig = fopen(strConfig.c_str(), "wb");
    if (pConfig == nullptr) Fail("cannot write " + strConfig);
    fprintf(pConfig, "[%s]\n%s = %s\n%s = %s\n%s = %s\n[%s]\n%s = 1\n",
            kFileSection, kMemberFileKey, strMembers.c_str(), kInvestorFileKey,
            strInvestors.c_str(), kTraderFileKey, strTraders.c_str(),
            kEnableSection, kEnableKey);
    fclose(pConfig);
    return strConfig;
  }();
  return s_strConfig;
}

void BM_CheckTime(benchmark::State& state) {
  const std::string& strConfig = DayConfig();
  // The generated rosters name agencies that the members do not all send,
  // and their names may not fit: findings do not fail the day here.
  const Seconds s = TimeSideBySide(
      state,
      [&] {
        return RunHost({"check", "--config", strConfig, "--format", "json",
                        "--output", "/dev/null", "--fail-on", "never"});
      },
      [&] {
        return RunHost({"run", "--config", strConfig, "--format", "json",
                        "--output", "/dev/null"});
      });
  SetRow(state, "check", s.dMeasured * 1e3, "run", s.dAgainst * 1e3, kMs, 2.0);
}

}  // namespace

int main(int argc, char** argv) {
  SideBySide(benchmark::RegisterBenchmark("check against run", BM_CheckTime)
                 ->ArgName("members of a day")
                 ->Arg(kMembers)
                 ->Unit(benchmark::kMillisecond),
             kRuns);
  const int iResult = RunBenchmarks(argc, argv, nullptr);
  for (const char* pStem : {"check_members.xml", "check_investors.tsv",
                            "check_traders.tsv", "check.ini"})
    remove(TempPath(pStem).c_str());
  return iResult;
}
