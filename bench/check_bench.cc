// check and diff against run on the same day: a day of 3,000 members, 50,000
// investors and 8,000 traders, and the built tavrink-host run on it side by
// side in this one run:
//   - run: one pass of the module, every record decoded and written as a
//     JSON line,
//   - check: the same pass, the host's own reading of the three files and
//     the comparison record by record, the report as JSON lines;
//   - diff: a pass of that day and one of the next, whose investor file
//     lost every 500th line, changed the type of as many others and gained
//     20 investors, the records met by key, the changes as JSON lines.
// check does not watch the files here (--settle 0): the watch is a fixed
// wait, not work; the generated files end with a line end, so no pass
// waits for the module's quiet time either.
// Goals: check at most twice as long as run, diff of the two days at most
// 2.5 times one run of one day. All write to /dev/null; each run is a whole
// process, as an operator starts it.
//
// Usage: tavrink_check_bench [--dir D] [Google Benchmark flags]
#include <unistd.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_support.h"
#include "host_link/wire.h"

namespace {

using namespace tavrink_bench;

const int kMembers = 3000, kInvestors = 50000, kTraders = 8000;
const int kRuns = 5;

// True when the program exited with 0.
bool RunHost(std::vector<std::string> vecArgs) {
  return RunProgram(TAVRINK_HOST_PATH, std::move(vecArgs)) == 0;
}

void WriteConfig(const std::string& strConfig, const std::string& strMembers,
                 const std::string& strInvestors,
                 const std::string& strTraders) {
  FILE* pConfig = fopen(strConfig.c_str(), "wb");
  if (pConfig == nullptr) Fail("cannot write " + strConfig);
  fprintf(pConfig, "[%s]\n%s = %s\n%s = %s\n%s = %s\n[%s]\n%s = 1\n",
          kFileSection, kMemberFileKey, strMembers.c_str(), kInvestorFileKey,
          strInvestors.c_str(), kTraderFileKey, strTraders.c_str(),
          kEnableSection, kEnableKey);
  fclose(pConfig);
}

// The generated day, written once: the three files and an INI naming them.
const std::string& DayConfig() {
  static const std::string s_strConfig = [] {
    const std::string strConfig = TempPath("check.ini");
    WriteMemberFile(TempPath("check_members.xml"), kMembers);
    WriteInvestorFile(TempPath("check_investors.tsv"), kInvestors, true);
    WriteTraderFile(TempPath("check_traders.tsv"), kTraders);
    WriteConfig(strConfig, TempPath("check_members.xml"),
                TempPath("check_investors.tsv"), TempPath("check_traders.tsv"));
    return strConfig;
  }();
  return s_strConfig;
}

// The next day, written once: the day's member and trader files, and its
// investor lines but every 500th, every 500th from the 250th with its type
// changed, and 20 new investors.
const std::string& NextDayConfig() {
  static const std::string s_strConfig = [] {
    const std::string strFrom = TempPath("check_investors.tsv");
    const std::string strTo = TempPath("check_next_investors.tsv");
    DayConfig();
    FILE* pIn = fopen(strFrom.c_str(), "rb");
    FILE* pOut = fopen(strTo.c_str(), "wb");
    if (pIn == nullptr || pOut == nullptr) Fail("cannot write " + strTo);
    char szLine[512];
    for (int i = 0; fgets(szLine, sizeof(szLine), pIn) != nullptr; ++i) {
      if (i % 500 == 0) continue;
      std::string strLine = szLine;
      // The type is the last field, before the line end.
      const size_t nTab = strLine.rfind('\t');
      if (i % 500 == 250 && nTab != std::string::npos)
        strLine.replace(nTab + 1, 2, "99");
      fwrite(strLine.data(), 1, strLine.size(), pOut);
    }
    for (int i = 0; i < 20; ++i)
      fprintf(pOut, "J%09d\tA%05d\tNew Investor %02d\t01\r\n", i, i, i);
    fclose(pIn);
    if (fclose(pOut) != 0) Fail("cannot write " + strTo);
    const std::string strConfig = TempPath("check_next.ini");
    WriteConfig(strConfig, TempPath("check_members.xml"), strTo,
                TempPath("check_traders.tsv"));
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
                        "--output", "/dev/null", "--fail-on", "never",
                        "--settle", "0"});
      },
      [&] {
        return RunHost({"run", "--config", strConfig, "--format", "json",
                        "--output", "/dev/null"});
      });
  SetRow(state, "check", s.dMeasured * 1e3, "run", s.dAgainst * 1e3, kMs, 2.0);
}

void BM_DiffTime(benchmark::State& state) {
  const std::string& strConfig = DayConfig();
  const std::string& strNext = NextDayConfig();
  const Seconds s = TimeSideBySide(
      state,
      [&] {
        return RunHost({"diff", "--config", strConfig, "--against", strNext,
                        "--format", "json", "--output", "/dev/null"});
      },
      [&] {
        return RunHost({"run", "--config", strConfig, "--format", "json",
                        "--output", "/dev/null"});
      });
  SetRow(state, "diff of two days", s.dMeasured * 1e3, "run of one",
         s.dAgainst * 1e3, kMs, 2.5);
}

}  // namespace

int main(int argc, char** argv) {
  SideBySide(benchmark::RegisterBenchmark("check against run", BM_CheckTime)
                 ->ArgName("members of a day")
                 ->Arg(kMembers)
                 ->Unit(benchmark::kMillisecond),
             kRuns);
  SideBySide(benchmark::RegisterBenchmark("diff against run", BM_DiffTime)
                 ->ArgName("members of a day")
                 ->Arg(kMembers)
                 ->Unit(benchmark::kMillisecond),
             kRuns);
  const int iResult = RunBenchmarks(argc, argv, nullptr);
  for (const char* pStem :
       {"check_members.xml", "check_investors.tsv", "check_traders.tsv",
        "check.ini", "check_next_investors.tsv", "check_next.ini"})
    remove(TempPath(pStem).c_str());
  return iResult;
}
