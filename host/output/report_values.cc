/*
 * Small conversions the reports share, in which an unknown number or text becomes JSON null
 * instead of 0 or "".
 */
#include "host/output/report_values.h"

std::string Plural(uint64_t n, const char* pWord) {
  return std::to_string(n) + " " + pWord + (n == 1 ? "" : "s");
}

std::string JsonLine(const Json& line) {
  // The -1 keeps the object on one line. The handler is needed because dump throws on invalid
  // UTF-8 by default.
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

Json NumberOrNull(bool bKnown, uint64_t n) {
  return bKnown ? Json(n) : Json(nullptr);
}

Json TextOrNull(bool bKnown, const std::string& strText) {
  return bKnown ? Json(strText) : Json(nullptr);
}

Json MaxChangeJson(const ChangeLimits& limits) {
  const ChangeLimits::Entry& entry =
      limits.entries[ChangeLimits::kEveryList][LIMIT_TOTAL];
  return entry.bSet ? Json(entry.dPercent) : Json(nullptr);
}

Json ChangeLimitsJson(const ChangeLimits& limits) {
  // With no items this prints as {}; a default Json would print as null.
  Json items = Json::object();
  for (const ChangeLimits::Item& item : limits.Items())
    items[item.strName] = item.dPercent;
  return items;
}
