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
// and run against the module's own pass of a day of 500,000 investors
// (bench/module_pass_main.cc: the module loaded as the host program loads
// it, every message counted and nothing more), what the program spends on
// decoding and writing each record.
// check does not watch the files here (--settle 0): the watch is a fixed
// wait, not work; the generated files end with a line end, so no pass
// waits for the module's quiet time either.
// Goals: check at most 1.2 times as long as run, diff of the two days at
// most 2.5 times one run of one day, run at most 2.5 times the module's
// pass. All write to /dev/null; each run is a whole process, as an
// operator starts it.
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
const int kPassInvestors = 500000;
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

bool ReadWhole(const std::string& strPath, std::string* pText) {
  FILE* pFile = fopen(strPath.c_str(), "rb");
  if (pFile == nullptr) return false;
  char szBuffer[65536];
  size_t n;
  while ((n = fread(szBuffer, 1, sizeof(szBuffer), pFile)) > 0)
    pText->append(szBuffer, n);
  const bool bRead = ferror(pFile) == 0;
  fclose(pFile);
  return bRead;
}

// The roster at strPath with the agency of each line (field iField, from 1)
// made one that a member of the generated member file sends (its six-digit
// identifiers from 100000 on), as a good day's are: check then judges a
// day without findings, as run sends it.
void AgenciesOfMembers(const std::string& strPath, int iField, int nMembers) {
  std::string strText;
  if (!ReadWhole(strPath, &strText)) Fail("cannot read " + strPath);
  size_t nLine = 0;
  for (size_t nStart = 0; nStart < strText.size(); ++nLine) {
    size_t nEnd = strText.find('\n', nStart);
    if (nEnd == std::string::npos) nEnd = strText.size();
    size_t nField = nStart;
    for (int i = 1; i < iField; ++i) nField = strText.find('\t', nField) + 1;
    char szAgency[8];
    snprintf(szAgency, sizeof(szAgency), "%06u",
             100000u + static_cast<unsigned>(nLine % nMembers));
    strText.replace(nField, 6, szAgency);  // "A01234": six bytes too
    nStart = nEnd + 1;
  }
  FILE* pFile = fopen(strPath.c_str(), "wb");
  if (pFile == nullptr ||
      fwrite(strText.data(), 1, strText.size(), pFile) != strText.size() ||
      fclose(pFile) != 0)
    Fail("cannot write " + strPath);
}

// A generated day whose rosters name the members' agencies, written once:
// the three files and an INI naming them.
std::string WriteDay(const char* pStem, int nInvestors) {
  const std::string strStem = pStem;
  const std::string strConfig = TempPath(strStem + ".ini");
  const std::string strMembers = TempPath(strStem + "_members.xml");
  const std::string strInvestors = TempPath(strStem + "_investors.tsv");
  const std::string strTraders = TempPath(strStem + "_traders.tsv");
  WriteMemberFile(strMembers, kMembers);
  WriteInvestorFile(strInvestors, nInvestors, true);
  WriteTraderFile(strTraders, kTraders);
  AgenciesOfMembers(strInvestors, 2, kMembers);
  AgenciesOfMembers(strTraders, 3, kMembers);
  WriteConfig(strConfig, strMembers, strInvestors, strTraders);
  return strConfig;
}

const std::string& DayConfig() {
  static const std::string s_strConfig = [] {
    const std::string strConfig = WriteDay("check", kInvestors);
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

// The day of the run against the module's pass, written once.
const std::string& LargeDayConfig() {
  static const std::string s_strConfig = WriteDay("pass", kPassInvestors);
  return s_strConfig;
}

void BM_RunTime(benchmark::State& state) {
  const std::string& strConfig = LargeDayConfig();
  const Seconds s = TimeSideBySide(
      state,
      [&] {
        return RunHost({"run", "--config", strConfig, "--format", "json",
                        "--output", "/dev/null"});
      },
      [&] {
        return RunProgram(TAVRINK_MODULE_PASS_PATH,
                          {TAVRINK_MODULE_PATH, strConfig}) == 0;
      });
  SetRow(state, "run --format json", s.dMeasured * 1e3, "the module's pass",
         s.dAgainst * 1e3, kMs, 2.5);
}

void BM_CheckTime(benchmark::State& state) {
  const std::string& strConfig = DayConfig();
  // A finding would not fail the day here: both must do their whole work.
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
  SetRow(state, "check", s.dMeasured * 1e3, "run", s.dAgainst * 1e3, kMs, 1.2);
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
  SideBySide(
      benchmark::RegisterBenchmark("run against the module's pass", BM_RunTime)
          ->ArgName("investors of a day")
          ->Arg(kPassInvestors)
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
        "check.ini", "check_next_investors.tsv", "check_next.ini", "pass.ini",
        "pass_members.xml", "pass_investors.tsv", "pass_traders.tsv"})
    remove(TempPath(pStem).c_str());
  return iResult;
}
