// The reports on the days they exist for, through the built tavrink-host:
//   - the report page of three bad days, its size against a limit of 2 MiB,
//     and the time headless chromium takes to open it against the page of
//     a clean day of the same size (tests/host/report_page.py --load-time,
//     the browser test's own DevTools pipe), at most twice as long:
//       check of 50,000 investors with 18,475 findings,
//       diff of 500,000 investors against the day with 50,000 of them gone,
//       check of 500,000 investors saved as UTF-8 (one finding, the file's
//       encoding, over the 500,000 lines' warnings);
//   - the peak memory (resident set, from wait4) of check on a day of 3,000
//     members, 500,000 investors and 50,000 traders, with no finding and
//     with 500,000 (each investor's agency sent by no member), against that
//     of run on the same day, at most 3 times;
//     and of diff of that clean day against itself (no change) and against
//     its UTF-8 twin (500,000 changed names), against the two runs of its
//     days together, at most 3 times.
// check and diff write a page and their JSON report, as a day's job would;
// run its records as JSON. All output but the pages goes to /dev/null.
// The days are generated at run time in --dir and removed after.
//
// Usage: tavrink_report_bench [--dir D] [Google Benchmark flags]
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_support.h"
#include "host_link/wire.h"

namespace {

using namespace tavrink_bench;

const int kMembers = 3000, kBigInvestors = 500000, kTraders = 50000;
const int kPageInvestors = 50000, kPageFindings = 18475;
const int kRemovedEvery = 10;  // 50,000 of 500,000
const double kPageLimit = 2.0 * 1024 * 1024;
const int kLoadRuns = 5;

std::vector<std::string> g_vecMade;  // every file written, to remove

std::string Made(const std::string& strStem) {
  const std::string strPath = TempPath(strStem);
  g_vecMade.push_back(strPath);
  return strPath;
}

void WriteText(const std::string& strPath, const std::string& strText) {
  FILE* pFile = fopen(strPath.c_str(), "wb");
  if (pFile == nullptr ||
      fwrite(strText.data(), 1, strText.size(), pFile) != strText.size() ||
      fclose(pFile) != 0)
    Fail("cannot write " + strPath);
}

int RunHost(std::vector<std::string> vecArgs, double* pPeak = nullptr) {
  return RunProgram(TAVRINK_HOST_PATH, std::move(vecArgs), pPeak);
}

// ---- The days
// ----------------------------------------------------------------

// Members 100000.. with Chinese names that fit their fields.
std::string MemberFile(const std::string& strStem) {
  std::string strText =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<MemberInfo>\n"
      "  <Header>\n    <TradeDate>20201105</TradeDate>\n  </Header>\n";
  char szLine[256];
  for (int i = 0; i < kMembers; ++i)
    strText.append(
        szLine,
        snprintf(szLine, sizeof(szLine),
                 "  <Member>\n    <MemberID>%06d</MemberID>\n"
                 "    <MemberName>松溪银行股份有限公司%04d</MemberName>\n"
                 "    <MemberShortName>松溪%04d</MemberShortName>\n"
                 "  </Member>\n",
                 100000 + i, i, i));
  const std::string strPath = Made(strStem);
  WriteText(strPath, strText + "</MemberInfo>\n");
  return strPath;
}

enum InvestorDay { CLEAN, FINDINGS, UTF8, REMOVED, UNKNOWN_AGENCY };

// nLines investors of the members' agencies, GBK names ("投资者"), except:
// FINDINGS: 18,475 lines spread over the file, each with one finding (in
// turn an agency no member sends, a name of 300 characters that is cut,
// a missing field, a repeated identifier); UTF8: every name in UTF-8 (the
// file's one finding, which holds a warning for each line); REMOVED: every
// 10th line left out; UNKNOWN_AGENCY: every line of an agency no member
// sends, a warning each.
std::string InvestorFile(const std::string& strStem, int nLines,
                         InvestorDay eDay) {
  const char* pName = eDay == UTF8 ? "\xE6\x8A\x95\xE8\xB5\x84\xE8\x80\x85"
                                   : "\xCD\xB6\xD7\xCA\xD5\xDF";
  const std::string strLong(300, 'L');
  std::string strText;
  char szLine[512];
  int nFindings = 0;
  for (int i = 0; i < nLines; ++i) {
    if (eDay == REMOVED && i % kRemovedEvery == 0) continue;
    const long long nNext =
        static_cast<long long>(i + 1) * kPageFindings / nLines;
    const bool bFinding = eDay == FINDINGS && nNext > nFindings;
    const int iKind = bFinding ? nFindings++ % 4 : -1;
    const int iId = iKind == 3 ? i - 1 : i;
    const int iAgency =
        iKind == 0 || eDay == UNKNOWN_AGENCY ? 999999 : 100000 + i % kMembers;
    if (iKind == 2)
      strText.append(szLine, snprintf(szLine, sizeof(szLine),
                                      "I%09d\t%06d\t%s Co %06d\r\n", iId,
                                      iAgency, pName, i));
    else
      strText.append(
          szLine, snprintf(szLine, sizeof(szLine), "I%09d\t%06d\t%s%s\t01\r\n",
                           iId, iAgency, pName,
                           iKind == 1 ? strLong.c_str()
                                      : (" Co " + std::to_string(i)).c_str()));
  }
  const std::string strPath = Made(strStem);
  WriteText(strPath, strText);
  return strPath;
}

std::string TraderFile(const std::string& strStem, int nLines) {
  std::string strText;
  char szLine[256];
  for (int i = 0; i < nLines; ++i)
    strText.append(szLine,
                   snprintf(szLine, sizeof(szLine),
                            "T%07d\t\xBD\xBB\xD2\xD7\xD4\xB1%05d\t%06d\n", i,
                            i % 100000, 100000 + i % kMembers));
  const std::string strPath = Made(strStem);
  WriteText(strPath, strText);
  return strPath;
}

std::string Config(const std::string& strStem, const std::string& strMembers,
                   const std::string& strInvestors,
                   const std::string& strTraders) {
  const std::string strPath = Made(strStem);
  WriteText(strPath, "[" + std::string(kFileSection) + "]\n" + kMemberFileKey +
                         " = " + strMembers + "\n" + kInvestorFileKey + " = " +
                         strInvestors + "\n" + kTraderFileKey + " = " +
                         strTraders + "\n[" + kEnableSection + "]\n" +
                         kEnableKey + " = 1\n");
  return strPath;
}

struct Days {
  std::string strPageClean, strPageFindings;  // 50,000 investors
  std::string strBigClean, strBigUtf8, strBigRemoved, strBigUnknown;
};

const Days& TheDays() {
  static const Days s_days = [] {
    Days days;
    const std::string strMembers = MemberFile("report_members.xml");
    const std::string strTraders = TraderFile("report_traders.tsv", kTraders);
    days.strPageClean =
        Config("report_page_clean.ini", strMembers,
               InvestorFile("report_page_clean.tsv", kPageInvestors, CLEAN),
               strTraders);
    days.strPageFindings = Config(
        "report_page_findings.ini", strMembers,
        InvestorFile("report_page_findings.tsv", kPageInvestors, FINDINGS),
        strTraders);
    days.strBigClean = Config(
        "report_big_clean.ini", strMembers,
        InvestorFile("report_big_clean.tsv", kBigInvestors, CLEAN), strTraders);
    days.strBigUtf8 = Config(
        "report_big_utf8.ini", strMembers,
        InvestorFile("report_big_utf8.tsv", kBigInvestors, UTF8), strTraders);
    days.strBigUnknown = Config(
        "report_big_unknown.ini", strMembers,
        InvestorFile("report_big_unknown.tsv", kBigInvestors, UNKNOWN_AGENCY),
        strTraders);
    days.strBigRemoved =
        Config("report_big_removed.ini", strMembers,
               InvestorFile("report_big_removed.tsv", kBigInvestors, REMOVED),
               strTraders);
    return days;
  }();
  return s_days;
}

// ---- What is measured -------------------------------------------------------

// check of the day with its page at strPage and its JSON report at
// strJson (or /dev/null); the peak resident set in *pPeak. The files are
// not watched (--settle 0): the watch only waits. The day may
// pass or fail (exit code 0 or 9); warnings do not fail it here.
void Check(const std::string& strConfig, const std::string& strPage,
           double* pPeak, const std::string& strJson = "/dev/null") {
  const int iCode =
      RunHost({"check", "--config", strConfig, "--fail-on", "never", "--format",
               "json", "--output", strJson, "--html", strPage, "--settle", "0"},
              pPeak);
  if (iCode != 0 && iCode != 9)
    Fail("check of " + strConfig + " ended with " + std::to_string(iCode));
}

void Diff(const std::string& strBefore, const std::string& strAfter,
          const std::string& strPage, double* pPeak,
          const std::string& strJson = "/dev/null") {
  if (RunHost({"diff", "--config", strBefore, "--against", strAfter, "--format",
               "json", "--output", strJson, "--html", strPage},
              pPeak) != 0)
    Fail("diff of " + strBefore + " and " + strAfter + " failed");
}

double Run(const std::string& strConfig) {
  double dPeak = 0;
  if (RunHost({"run", "--config", strConfig, "--format", "json", "--output",
               "/dev/null"},
              &dPeak) != 0)
    Fail("run of " + strConfig + " failed");
  return dPeak;
}

// Lines of strPath that hold strText.
long long LinesWith(const std::string& strPath, const std::string& strText) {
  FILE* pFile = fopen(strPath.c_str(), "rb");
  if (pFile == nullptr) Fail("cannot read " + strPath);
  long long n = 0;
  std::string strLine;
  for (int c; (c = fgetc(pFile)) != EOF;) {
    if (c != '\n') {
      strLine.push_back(static_cast<char>(c));
      continue;
    }
    n += strLine.find(strText) != std::string::npos;
    strLine.clear();
  }
  fclose(pFile);
  return n;
}

double FileSize(const std::string& strPath) {
  struct stat st = {};
  if (stat(strPath.c_str(), &st) != 0) Fail("no page " + strPath);
  return static_cast<double>(st.st_size);
}

// Milliseconds chromium takes to open the two pages, in turns.
void LoadTimes(const std::string& strPage, const std::string& strAgainst,
               double* pPage, double* pAgainst) {
  const std::string strCommand =
      std::string("python3 '") + TAVRINK_SOURCE_DIR +
      "/tests/host/report_page.py' --load-time --runs " +
      std::to_string(kLoadRuns) + " '" + strPage + "' '" + strAgainst + "'";
  FILE* pPipe = popen(strCommand.c_str(), "r");
  if (pPipe == nullptr) Fail("cannot run " + strCommand);
  char szOut[256] = {0};
  const bool bRead = fgets(szOut, sizeof(szOut), pPipe) != nullptr;
  if (pclose(pPipe) != 0 || !bRead ||
      sscanf(szOut, "{\"page\": %lf, \"against\": %lf}", pPage, pAgainst) != 2)
    Fail("no load times from " + strCommand + ": " + szOut);
}

struct PageResult {
  double dSize = 0, dLoad = 0, dCleanLoad = 0;
};

// Each bad day's page is made and opened once; its two rows read it.
template <typename MakePages>
const PageResult& PageOf(int iDay, MakePages makePages) {
  static PageResult s_results[3];
  static bool s_bDone[3] = {false, false, false};
  if (!s_bDone[iDay]) {
    std::string strPage, strClean;
    makePages(&strPage, &strClean);
    s_results[iDay].dSize = FileSize(strPage);
    LoadTimes(strPage, strClean, &s_results[iDay].dLoad,
              &s_results[iDay].dCleanLoad);
    s_bDone[iDay] = true;
  }
  return s_results[iDay];
}

void CheckFindingsPages(std::string* pPage, std::string* pClean) {
  const Days& days = TheDays();
  *pPage = Made("report_findings.html");
  *pClean = Made("report_findings_clean.html");
  const std::string strJson = Made("report_findings.jsonl");
  Check(days.strPageFindings, *pPage, nullptr, strJson);
  if (LinesWith(strJson, "\"type\":\"finding\"") != kPageFindings)
    Fail("the day of 18,475 findings has " +
         std::to_string(LinesWith(strJson, "\"type\":\"finding\"")));
  Check(days.strPageClean, *pClean, nullptr, strJson);
  if (LinesWith(strJson, "\"type\":\"finding\"") != 0)
    Fail("the clean day of 50,000 investors has findings");
}

void DiffRemovedPages(std::string* pPage, std::string* pClean) {
  const Days& days = TheDays();
  *pPage = Made("report_removed.html");
  *pClean = Made("report_removed_clean.html");
  const std::string strJson = Made("report_removed.jsonl");
  Diff(days.strBigClean, days.strBigRemoved, *pPage, nullptr, strJson);
  if (LinesWith(strJson, "\"change\":\"removed\"") !=
      kBigInvestors / kRemovedEvery)
    Fail("the diff of 50,000 removed has another count");
  Diff(days.strBigClean, days.strBigClean, *pClean, nullptr, strJson);
  if (LinesWith(strJson, "\"type\":\"change\"") != 0)
    Fail("a day against itself has changes");
}

void CheckUtf8Pages(std::string* pPage, std::string* pClean) {
  const Days& days = TheDays();
  *pPage = Made("report_utf8.html");
  *pClean = Made("report_utf8_clean.html");
  const std::string strJson = Made("report_utf8.jsonl");
  Check(days.strBigUtf8, *pPage, nullptr, strJson);
  // The file's encoding is its one finding, and holds the 500,000 lines'.
  if (LinesWith(strJson, "\"cause\":\"wrong_encoding\"") != 1 ||
      LinesWith(strJson, "under it: 500000 invalid_gbk") != 1)
    Fail("the UTF-8 day has not its one finding over 500,000 lines");
  Check(days.strBigClean, *pClean, nullptr, strJson);
  if (LinesWith(strJson, "\"type\":\"finding\"") != 0)
    Fail("the clean day of 500,000 investors has findings");
}

typedef void (*MakePages)(std::string*, std::string*);
const MakePages kPages[3] = {CheckFindingsPages, DiffRemovedPages,
                             CheckUtf8Pages};

void BM_PageSize(benchmark::State& state) {
  const int iDay = static_cast<int>(state.range(1));
  for (auto _ : state) {
  }
  const PageResult& result = PageOf(iDay, kPages[iDay]);
  SetRow(state, "page", result.dSize, "limit", kPageLimit, kBytes, 1.0);
}

void BM_PageLoad(benchmark::State& state) {
  const int iDay = static_cast<int>(state.range(1));
  for (auto _ : state) {
  }
  const PageResult& result = PageOf(iDay, kPages[iDay]);
  SetRow(state, "page", result.dLoad, "clean day's page", result.dCleanLoad,
         kMs, 2.0);
}

void BM_CheckMemory(benchmark::State& state) {
  const Days& days = TheDays();
  const std::string& strDay =
      state.range(0) == 0 ? days.strBigClean : days.strBigUnknown;
  const std::string strPage = Made("report_memory.html");
  const std::string strJson = Made("report_memory.jsonl");
  double dCheck = 0;
  for (auto _ : state) Check(strDay, strPage, &dCheck, strJson);
  if (LinesWith(strJson, "\"type\":\"finding\"") != state.range(0))
    Fail("the day has another count of findings than " +
         std::to_string(state.range(0)));
  SetRow(state, "check", dCheck, "run", Run(strDay), kBytes, 3.0);
}

void BM_DiffMemory(benchmark::State& state) {
  const Days& days = TheDays();
  const std::string& strAfter =
      state.range(0) == 0 ? days.strBigClean : days.strBigUtf8;
  const std::string strPage = Made("report_memory.html");
  double dDiff = 0;
  for (auto _ : state) Diff(days.strBigClean, strAfter, strPage, &dDiff);
  SetRow(state, "diff", dDiff, "two runs",
         Run(days.strBigClean) + Run(strAfter), kBytes, 3.0);
}

}  // namespace

int main(int argc, char** argv) {
  // The size column names the day: its findings or changes, and which.
  struct PageDay {
    const char* pName;
    long long nCount;
  } const kDays[3] = {
      {"check page, 50,000 investors", kPageFindings},
      {"diff page, 500,000 investors", 50000},
      {"check page, 500,000 investors as UTF-8", kBigInvestors}};
  const char* const kArgNames[3] = {"findings", "removed",
                                    "lines of one finding"};
  for (int i = 0; i < 3; ++i) {
    Once(benchmark::RegisterBenchmark(
             (std::string(kDays[i].pName) + ": size").c_str(), BM_PageSize)
             ->ArgNames({kArgNames[i], "day"})
             ->Args({kDays[i].nCount, i}));
    Once(benchmark::RegisterBenchmark(
             (std::string(kDays[i].pName) + ": load").c_str(), BM_PageLoad)
             ->ArgNames({kArgNames[i], "day"})
             ->Args({kDays[i].nCount, i}));
  }
  Once(benchmark::RegisterBenchmark("check peak memory, 500,000 investors",
                                    BM_CheckMemory)
           ->ArgName("findings")
           ->Arg(0)
           ->Arg(kBigInvestors));
  Once(benchmark::RegisterBenchmark("diff peak memory, 500,000 investors",
                                    BM_DiffMemory)
           ->ArgName("changes")
           ->Arg(0)
           ->Arg(kBigInvestors));
  const int iResult = RunBenchmarks(argc, argv, nullptr);
  for (const std::string& strPath : g_vecMade) remove(strPath.c_str());
  return iResult;
}
