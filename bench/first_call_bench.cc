// The day's first timer call, which loads all three files while the
// host's timer thread waits, against the fastest peers of the same bytes,
// side by side in this one run: pugixml's load_file and walk of the member
// file, and `wc -l` of each roster file, their times summed.
//   - a day of 100,000 members, 1,000,000 investors and 160,000 traders
//     (goal: at most 1.2 times the peers' sum);
//   - the largest day, 1,000,000 members, 4,000,000 investors and 640,000
//     traders, for information (scripts/bench.sh times the DLL's first call
//     of it under Wine beside the Linux module's).
// The module's call is timed in a process of its own (bench/first_call_main.cc:
// the module loaded as the host program loads it, InitHQScan, the first
// TimeCall timed by the program itself, so that the process's start is not
// counted), as a host runs it: not in this one, whose counting operator new
// and whose memory of earlier rounds would weigh on the module's loads. So
// does pugixml (this program again, timing its own load and walk), so that
// both build their copy of the day in fresh memory, as a host's first call
// of the day does; `wc -l` runs as a process too.
//
// Usage: tavrink_first_call_bench [--dir D] [Google Benchmark's options]
//        tavrink_first_call_bench --write-largest-day FOLDER
//        tavrink_first_call_bench --child-pugixml FILE   (prints its ms)
// The second form writes the largest day's files and its configuration,
// FOLDER/day.ini, and ends: the day the DLL's first call is timed on.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_support.h"
#include "host_link/wire.h"

namespace {

using namespace tavrink_bench;

const int kRuns = 5;
std::string g_strSelf;

struct DaySize {
  int nMembers, nInvestors, nTraders;
};
const DaySize kDay = {100000, 1000000, 160000};
const DaySize kLargestDay = {1000000, 4000000, 640000};

// The day's three files and its configuration, in the INI form the host
// program reads, naming them relative to its own folder, which is theirs
// (so that a program under Wine reads the same day).
class DayFiles {
 public:
  // Written under the stem (a folder and the start of a name); bKeep
  // leaves them when it goes.
  DayFiles(const DaySize& size, const std::string& strStem, bool bKeep)
      : m_strConfig(strStem + "day.ini"), m_bKeep(bKeep) {
    const char* const kNames[] = {"members.xml", "investors.tsv",
                                  "traders.tsv"};
    for (int i = 0; i < 3; ++i) m_strFiles[i] = strStem + kNames[i];
    WriteMemberFile(Members(), size.nMembers);
    WriteInvestorFile(Investors(), size.nInvestors, true);
    WriteTraderFile(Traders(), size.nTraders);
    const std::string strName = strStem.substr(strStem.find_last_of('/') + 1);
    FILE* pConfig = fopen(m_strConfig.c_str(), "wb");
    if (pConfig == nullptr) Fail("cannot write " + m_strConfig);
    fprintf(pConfig, "[%s]\n%s = %s%s\n%s = %s%s\n%s = %s%s\n[%s]\n%s = 1\n",
            kFileSection, kMemberFileKey, strName.c_str(), kNames[0],
            kInvestorFileKey, strName.c_str(), kNames[1], kTraderFileKey,
            strName.c_str(), kNames[2], kEnableSection, kEnableKey);
    if (fclose(pConfig) != 0) Fail("cannot write " + m_strConfig);
  }
  ~DayFiles() {
    if (m_bKeep) return;
    for (const std::string& strFile : m_strFiles) remove(strFile.c_str());
    remove(m_strConfig.c_str());
  }
  const std::string& Config() const { return m_strConfig; }
  const std::string& Members() const { return m_strFiles[0]; }
  const std::string& Investors() const { return m_strFiles[1]; }
  const std::string& Traders() const { return m_strFiles[2]; }

 private:
  std::string m_strFiles[3];
  std::string m_strConfig;
  bool m_bKeep;
};

// The first call as tavrink_first_call times it, in seconds; negative when
// it did not send a record.
double FirstCallSeconds(const DayFiles& day) {
  std::string strMs;
  if (RunProgram(TAVRINK_FIRST_CALL_PATH,
                 {TAVRINK_MODULE_PATH, day.Config(), "1"}, nullptr,
                 &strMs) != 0)
    return -1;
  return atof(strMs.c_str()) / 1e3;
}

// pugixml's load and walk of strFile as a process of its own times it, in
// seconds; negative when it failed.
double PugixmlSeconds(const std::string& strFile) {
  std::string strMs;
  if (RunProgram(g_strSelf, {"--child-pugixml", strFile}, nullptr, &strMs) != 0)
    return -1;
  return atof(strMs.c_str()) / 1e3;
}

void BM_FirstCall(benchmark::State& state, const DaySize* pSize) {
  const DayFiles day(*pSize, TempPath(std::to_string(pSize->nMembers) + "_"),
                     false);
  const Seconds s = TimeSideBySide(
      state, [&] { return FirstCallSeconds(day); },
      [&]() -> double {
        const double dPugixml = PugixmlSeconds(day.Members());
        const Clock::time_point t0 = Clock::now();
        if (dPugixml < 0 || RunProgram("wc", {"-l", day.Investors()}) != 0 ||
            RunProgram("wc", {"-l", day.Traders()}) != 0)
          return -1;
        return dPugixml +
               std::chrono::duration<double>(Clock::now() - t0).count();
      });
  SetRow(state, "first TimeCall", s.dMeasured * 1e3,
         "pugixml of the members + wc -l of the rosters", s.dAgainst * 1e3, kMs,
         pSize == &kDay ? 1.2 : 0);
}

}  // namespace

int main(int argc, char** argv) {
  g_strSelf = argv[0];
  if (argc == 3 && std::string(argv[1]) == "--child-pugixml") {
    const Clock::time_point t0 = Clock::now();
    if (!PugixmlLoadAndWalk(argv[2])) return 1;
    printf(
        "%.3f\n",
        std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    return 0;
  }
  if (argc == 3 && std::string(argv[1]) == "--write-largest-day") {
    const DayFiles day(kLargestDay, std::string(argv[2]) + "/", true);
    return 0;
  }
  SideBySide(
      benchmark::RegisterBenchmark("first call of a day", BM_FirstCall, &kDay)
          ->ArgName("members")
          ->Arg(kDay.nMembers)
          ->Unit(benchmark::kMillisecond),
      kRuns);
  SideBySide(benchmark::RegisterBenchmark("first call of the largest day",
                                          BM_FirstCall, &kLargestDay)
                 ->ArgName("members")
                 ->Arg(kLargestDay.nMembers)
                 ->Unit(benchmark::kMillisecond),
             kRuns);
  return RunBenchmarks(argc, argv, nullptr);
}
