/*
 * Presents a run's counters in three forms: a JSON object on one line, an aligned text summary and
 * a short status text. All three read the maps through Records and LogLines, which give 0 for a
 * key that never occurred. The usual functions and levels are therefore shown even at zero, and
 * the text summary adds other functions that turned up.
 */
#include "host/pass/run_counts.h"

#include <iomanip>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "host/records/list_facts.h"
#include "host/records/shown_text.h"
#include "host_link/wire.h"

namespace {

const int kFunctions[] = {MEMBER_FUNCTION_NO, INVESTOR_FUNCTION_NO,
                          TRADER_FUNCTION_NO};
const int kLevels[] = {2, 4, 8};

// setw holds for the next item alone, while left and right stay set on the stream. A label longer
// than 22 characters is not cut; it pushes its number to the right.
void Row(std::ostream& out, const std::string& strLabel, uint64_t nValue) {
  out << "  " << std::left << std::setw(22) << strLabel << std::right
      << std::setw(10) << nValue << '\n';
}

}  // namespace

// Uses find because operator[] would insert missing keys and cannot be called on a const map.
uint64_t RunCounts::Records(int iFunctionNo) const {
  auto it = mapRecords.find(iFunctionNo);
  return it == mapRecords.end() ? 0 : it->second;
}

uint64_t RunCounts::LogLines(int iLevel) const {
  auto it = mapLogLines.find(iLevel);
  return it == mapLogLines.end() ? 0 : it->second;
}

std::string SummaryJson(const RunCounts& counts, const RunSubject& subject) {
  // The ordered type writes keys in the order they are assigned, so moving an assignment below
  // changes the output.
  nlohmann::ordered_json summary;
  summary["type"] = "summary";
  summary["config"] = ShowSystemText(subject.strConfig);
  nlohmann::ordered_json paths = nlohmann::ordered_json::object();
  for (const auto& stPath : subject.vecPaths)
    paths[stPath.first] = ShowSystemText(stPath.second);
  summary["paths"] = paths;
  summary["interrupted"] = counts.bInterrupted;
  summary["timer_calls"] = counts.nTicks;
  summary["passes"] = counts.nPasses;
  summary["messages"] = counts.nMessages;
  nlohmann::ordered_json records = nlohmann::ordered_json::object();
  // Keeps to the three known functions: ListNameOf can return null for another number, as
  // PrintSummary allows for, and null cannot serve as a key.
  for (int iFunctionNo : kFunctions)
    records[ListNameOf(iFunctionNo)] = counts.Records(iFunctionNo);
  summary["records"] = records;
  summary["undecodable"] = counts.nUndecodable;
  nlohmann::ordered_json logLines = nlohmann::ordered_json::object();
  // Joins the usual levels with those logged, sorted and without duplicates: lines at levels 4 and
  // 5 give 2, 4, 5, 8.
  std::set<int> setLevels(std::begin(kLevels), std::end(kLevels));
  for (const auto& stItem : counts.mapLogLines) setLevels.insert(stItem.first);
  for (int iLevel : setLevels)
    logLines[std::to_string(iLevel)] = counts.LogLines(iLevel);
  summary["log_lines"] = logLines;
  // Indent -1 keeps the object on one line, and the false leaves non-ASCII characters unescaped.
  // With replace, invalid UTF-8 becomes U+FFFD; the default handler would throw.
  return summary.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void PrintSummary(const RunCounts& counts, std::ostream& out,
                  const RunSubject* pSubject) {
  out << "summary" << (counts.bInterrupted ? " (interrupted)" : "") << '\n';
  if (pSubject != nullptr) {
    out << "  " << std::left << std::setw(22) << "configuration"
        << ShowSystemText(pSubject->strConfig) << '\n';
    for (const auto& stPath : pSubject->vecPaths)
      out << "  " << std::setw(22) << (stPath.first + " file")
          << ShowSystemText(stPath.second) << '\n';
    // Left alignment has held since the configuration row; this ends it before the number rows.
    out << std::right;
  }
  Row(out, "timer calls", counts.nTicks);
  Row(out, "passes", counts.nPasses);
  Row(out, "messages", counts.nMessages);
  // Unlike the JSON, this takes in functions outside the three lists; they appear as "other" with
  // their number.
  std::set<int> setFunctions(std::begin(kFunctions), std::end(kFunctions));
  for (const auto& stItem : counts.mapRecords)
    setFunctions.insert(stItem.first);
  for (int iFunctionNo : setFunctions) {
    const char* pList = ListNameOf(iFunctionNo);
    Row(out,
        "  " + std::to_string(iFunctionNo) + " " +
            (pList != nullptr ? std::string(pList) + "s" : "other"),
        counts.Records(iFunctionNo));
  }
  if (counts.nUndecodable > 0) Row(out, "  undecodable", counts.nUndecodable);
  // The total equals the sum of the level rows below, because setLevels takes in each level of the
  // map.
  uint64_t nLogLines = 0;
  for (const auto& stItem : counts.mapLogLines) nLogLines += stItem.second;
  Row(out, "log lines", nLogLines);
  std::set<int> setLevels(std::begin(kLevels), std::end(kLevels));
  for (const auto& stItem : counts.mapLogLines) setLevels.insert(stItem.first);
  for (int iLevel : setLevels)
    Row(out, "  level " + std::to_string(iLevel), counts.LogLines(iLevel));
  out << "  timer results";
  for (const auto& stItem : counts.mapTimerResults)
    out << "  " << stItem.first << ": " << stItem.second;
  out << '\n';
}

// Ends without a newline, leaving the line's end to the caller. The "fails" figure counts level 8
// exactly, so a line at level 9 is not in it.
std::string StatusText(const RunCounts& counts) {
  std::ostringstream out;
  out << "calls " << counts.nTicks << "  passes " << counts.nPasses
      << "  members " << counts.Records(MEMBER_FUNCTION_NO) << "  investors "
      << counts.Records(INVESTOR_FUNCTION_NO) << "  traders "
      << counts.Records(TRADER_FUNCTION_NO);
  if (counts.nUndecodable > 0) out << "  undecodable " << counts.nUndecodable;
  out << "  fails " << counts.LogLines(8);
  return out.str();
}
