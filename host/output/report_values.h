// The values the reports of check and diff share: counts in words, and a
// JSON object as one line of the JSON-lines form.
#ifndef TAVRINK_HOST_OUTPUT_REPORT_VALUES_H_
#define TAVRINK_HOST_OUTPUT_REPORT_VALUES_H_

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "host/diff/max_change.h"

typedef nlohmann::ordered_json Json;

// "1 error", "2 errors".
std::string Plural(uint64_t n, const char* pWord);

// The object on one line; bytes that are not UTF-8 become U+FFFD rather than
// failing the report.
std::string JsonLine(const Json& line);

// n, or null when it is not known.
Json NumberOrNull(bool bKnown, uint64_t n);
// strText, or null when there is none.
Json TextOrNull(bool bKnown, const std::string& strText);

// The bare --max-change PCT (every list, every kind together), or null:
// the summary's "max_change" as scripts have read it.
Json MaxChangeJson(const ChangeLimits& limits);
// Every limit set, by the policy file's key: {"total":5,"investor:added":10}.
Json ChangeLimitsJson(const ChangeLimits& limits);

#endif  // TAVRINK_HOST_OUTPUT_REPORT_VALUES_H_
