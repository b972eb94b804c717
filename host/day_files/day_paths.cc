#include "host/day_files/day_paths.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "common/date_template.h"
#include "platform/platform.h"

Day Today() {
  PlatformTime stNow;
  PlatformGetLocalTime(&stNow);
  Day day;
  day.iYear = stNow.wYear;
  day.iMonth = stNow.wMonth;
  day.iDay = stNow.wDay;
  return day;
}

bool ParseDay(const std::string& strText, Day* pDay) {
  // Checking for digits first keeps signs and spaces out and means that std::stoi cannot throw
  // below.
  if (strText.size() != 8 ||
      !std::all_of(strText.begin(), strText.end(),
                   [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  Day day;
  day.iYear = std::stoi(strText.substr(0, 4));
  day.iMonth = std::stoi(strText.substr(4, 2));
  day.iDay = std::stoi(strText.substr(6, 2));
  // February has 29 here; the leap-year test then refuses 20230229 and 19000229 but accepts
  // 20240229 and 20000229.
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (day.iYear < 1 || day.iMonth < 1 || day.iMonth > 12 || day.iDay < 1 ||
      day.iDay > kDays[day.iMonth - 1])
    return false;
  const bool bLeap =
      (day.iYear % 4 == 0 && day.iYear % 100 != 0) || day.iYear % 400 == 0;
  if (day.iMonth == 2 && day.iDay == 29 && !bLeap) return false;
  *pDay = day;
  return true;
}

std::string DayText(const Day& day) {
  char szDate[16];
  // The remainders hold each part to its width: 5 March 2024 gives 20240305.
  snprintf(szDate, sizeof(szDate), "%04d%02d%02d", day.iYear % 10000,
           day.iMonth % 100, day.iDay % 100);
  return szDate;
}

namespace {

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
long DaysOf(const Day& day) {
  const int iYear = day.iYear - (day.iMonth <= 2);
  const int iEra = (iYear >= 0 ? iYear : iYear - 399) / 400;
  const int iOfEra = iYear - iEra * 400;
  const int iOfYear =
      (153 * (day.iMonth + (day.iMonth > 2 ? -3 : 9)) + 2) / 5 + day.iDay - 1;
  const int iDayOfEra = iOfEra * 365 + iOfEra / 4 - iOfEra / 100 + iOfYear;
  return static_cast<long>(iEra) * 146097 + iDayOfEra - 719468;
}

Day DayOf(long nDays) {
  nDays += 719468;
  const long nEra = (nDays >= 0 ? nDays : nDays - 146096) / 146097;
  const long nOfEra = nDays - nEra * 146097;
  const long nYearOfEra =
      (nOfEra - nOfEra / 1460 + nOfEra / 36524 - nOfEra / 146096) / 365;
  const long nOfYear =
      nOfEra - (365 * nYearOfEra + nYearOfEra / 4 - nYearOfEra / 100);
  const long nMonthIndex = (5 * nOfYear + 2) / 153;
  Day day;
  day.iDay = static_cast<int>(nOfYear - (153 * nMonthIndex + 2) / 5 + 1);
  day.iMonth =
      static_cast<int>(nMonthIndex < 10 ? nMonthIndex + 3 : nMonthIndex - 9);
  day.iYear = static_cast<int>(nYearOfEra + nEra * 400 + (day.iMonth <= 2));
  return day;
}

}  // namespace

Day DayAfter(const Day& day, int nDays) { return DayOf(DaysOf(day) + nDays); }

std::string ResolveDateTemplates(const std::string& strPath, const Day& day) {
  // The templates are replaced in place, so the path is copied into a writable buffer with its
  // closing zero.
  std::vector<char> vecPath(strPath.begin(), strPath.end());
  vecPath.push_back(0);
  PlatformTime stDate = {};
  stDate.wYear = static_cast<uint16_t>(day.iYear);
  stDate.wMonth = static_cast<uint16_t>(day.iMonth);
  stDate.wDay = static_cast<uint16_t>(day.iDay);
  ReplaceFileNameDate(vecPath.data(), stDate);
  return std::string(vecPath.data());
}
