#include "host/output/report_values.h"

#include "host/records/shown_text.h"

std::string Plural(uint64_t n, const char* pWord) {
  return std::to_string(n) + " " + pWord + (n == 1 ? "" : "s");
}

std::string JsonLine(const Json& line) {
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool AppendJsonString(const std::string& strText, std::string* pOut,
                      bool bUtf8) {
  if (!bUtf8 && !IsUtf8(strText.data(), strText.size())) return false;
  static const char kHex[] = "0123456789abcdef";
  pOut->push_back('"');
  size_t nRun = 0;  // bytes before i that go out as they are
  for (size_t i = 0; i < strText.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(strText[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    pOut->append(strText, nRun, i - nRun);
    nRun = i + 1;
    switch (c) {
      case '"':
        pOut->append("\\\"");
        break;
      case '\\':
        pOut->append("\\\\");
        break;
      case '\b':
        pOut->append("\\b");
        break;
      case '\t':
        pOut->append("\\t");
        break;
      case '\n':
        pOut->append("\\n");
        break;
      case '\f':
        pOut->append("\\f");
        break;
      case '\r':
        pOut->append("\\r");
        break;
      default:
        pOut->append("\\u00");
        pOut->push_back(kHex[c >> 4]);
        pOut->push_back(kHex[c & 0xF]);
    }
  }
  pOut->append(strText, nRun, std::string::npos);
  pOut->push_back('"');
  return true;
}

std::string PathsDateLabel(const std::string& strDate, bool bTemplated) {
  return bTemplated ? strDate : "(no date templates)";
}

Json NumberOrNull(bool bKnown, uint64_t n) {
  return bKnown ? Json(n) : Json(nullptr);
}

Json TextOrNull(bool bKnown, const std::string& strText) {
  return bKnown ? Json(strText) : Json(nullptr);
}

Json MaxChangeJson(const ChangeLimits& limits) {
  const ChangeLimits::Entry& entry = limits.entries[kEveryList][LIMIT_TOTAL];
  return entry.bSet ? Json(entry.dPercent) : Json(nullptr);
}

Json ChangeLimitsJson(const ChangeLimits& limits) {
  Json items = Json::object();
  for (const ChangeLimits::Item& item : limits.Items())
    items[item.strName] = item.dPercent;
  return items;
}
