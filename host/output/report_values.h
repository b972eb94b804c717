// The values the reports of check and diff share: counts in words, and a
// JSON object as one line of the JSON-lines form.
#ifndef TAVRINK_HOST_OUTPUT_REPORT_VALUES_H_
#define TAVRINK_HOST_OUTPUT_REPORT_VALUES_H_

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

typedef nlohmann::ordered_json Json;

// "1 error", "2 errors".
std::string Plural(uint64_t n, const char* pWord);

// The object on one line; bytes that are not UTF-8 become U+FFFD rather than
// failing the report.
std::string JsonLine(const Json& line);

// What names a day's files: the date its paths' templates were resolved
// for, or, when they have none, "(no date templates)" (the date then names
// nothing, and is not shown as if it did).
std::string PathsDateLabel(const std::string& strDate, bool bTemplated);

// n, or null when it is not known.
Json NumberOrNull(bool bKnown, uint64_t n);
// strText, or null when there is none.
Json TextOrNull(bool bKnown, const std::string& strText);

#endif  // TAVRINK_HOST_OUTPUT_REPORT_VALUES_H_
