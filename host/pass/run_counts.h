// What a run of the module did, counted as it goes: the summary at the end
// and the live status line are both made from it.
#ifndef TAVRINK_HOST_PASS_RUN_COUNTS_H_
#define TAVRINK_HOST_PASS_RUN_COUNTS_H_

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

struct RunCounts {
  uint64_t nTicks = 0;   // TimeCall calls
  uint64_t nPasses = 0;  // TimeCall calls that returned 1
  uint64_t nMessages = 0;
  uint64_t nUndecodable = 0;
  std::map<int, uint64_t> mapRecords;       // by function number
  std::map<int, uint64_t> mapLogLines;      // by level
  std::map<int, uint64_t> mapTimerResults;  // by TimeCall result
  bool bInterrupted = false;

  uint64_t Records(int iFunctionNo) const;
  uint64_t LogLines(int iLevel) const;
};

// What a run ran on: the configuration and the paths of its lists with
// their date templates resolved for the day (list name, path; a list whose
// path is not configured is left out).
struct RunSubject {
  std::string strConfig;
  std::vector<std::pair<std::string, std::string>> vecPaths;
};

// The summary as one JSON object, "type" "summary" first: configuration,
// paths, and the counts of PrintSummary.
std::string SummaryJson(const RunCounts& counts, const RunSubject& subject);

// The summary printed at the end of a run: timer calls, passes, records per
// function number (the module's three always listed), log lines per level
// (2, 4 and 8 always listed), TimeCall results and undecodable messages;
// headed, when pSubject is given, by the configuration and one line per
// list with its path.
void PrintSummary(const RunCounts& counts, std::ostream& out,
                  const RunSubject* pSubject = nullptr);

// One line for the live status: calls, passes, records per list.
std::string StatusText(const RunCounts& counts);

#endif  // TAVRINK_HOST_PASS_RUN_COUNTS_H_
