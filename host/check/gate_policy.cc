#include "host/check/gate_policy.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "host/day_files/file_facts.h"
#include "host/day_files/file_paths.h"
#include "host/day_files/ini_lines.h"

namespace {

// Days since 1970-01-01 of a day of the proleptic Gregorian calendar.
long DayNumber(const Day& day) {
  const int y = day.iYear - (day.iMonth <= 2 ? 1 : 0);
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy =
      (153 * (day.iMonth + (day.iMonth > 2 ? -3 : 9)) + 2) / 5 + day.iDay - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

Day DayOfNumber(long n) {
  n += 719468;
  const long era = (n >= 0 ? n : n - 146096) / 146097;
  const long doe = n - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  Day day;
  day.iDay = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  day.iMonth = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  day.iYear = static_cast<int>(yoe + era * 400 + (day.iMonth <= 2 ? 1 : 0));
  return day;
}

bool SameDay(const Day& a, const Day& b) {
  return a.iYear == b.iYear && a.iMonth == b.iMonth && a.iDay == b.iDay;
}

bool ParseSeconds(const std::string& strText, double* pSeconds) {
  if (strText.empty() || strText.size() > 32 ||
      !std::all_of(strText.begin(), strText.end(),
                   [](char c) { return (c >= '0' && c <= '9') || c == '.'; }))
    return false;
  char* pEnd = nullptr;
  const double d = strtod(strText.c_str(), &pEnd);
  if (pEnd != strText.c_str() + strText.size() || !std::isfinite(d))
    return false;
  *pSeconds = d;
  return true;
}

bool ParseCount(const std::string& strText, long long* pCount) {
  if (strText.empty() || strText.size() > 12 ||
      !std::all_of(strText.begin(), strText.end(),
                   [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  *pCount = std::stoll(strText);
  return true;
}

// The holidays of "20201001 20201002" or "20201001, 20201002".
bool ParseHolidays(const std::string& strText, std::vector<Day>* pDays) {
  std::string strDay;
  for (size_t i = 0; i <= strText.size(); ++i) {
    const char c = i < strText.size() ? strText[i] : ' ';
    if (c != ' ' && c != ',' && c != '\t') {
      strDay += c;
      continue;
    }
    if (strDay.empty()) continue;
    Day day;
    if (!ParseDay(strDay, &day)) return false;
    pDays->push_back(day);
    strDay.clear();
  }
  return true;
}

class CPolicyReader {
 public:
  CPolicyReader(const std::string& strPath, CheckSettings* pSettings,
                DayBeforePolicy* pDayBefore)
      : m_strPath(strPath), m_settings(*pSettings), m_dayBefore(*pDayBefore) {}

  // One entry of the file; false with the reason in *pError.
  bool Entry(const IniLine& line, std::string* pError) {
    const std::string& strKey = line.strName;
    const std::string& strValue = line.strValue;
    const std::string strOrigin = Where(line);
    if (m_strSection == "severity") {
      m_settings.stPolicy.eFrom = FROM_POLICY_FILE;
      return m_settings.stPolicy.value.Set(strKey + "=" + strValue,
                                           FROM_POLICY_FILE, strOrigin, pError);
    }
    if (m_strSection == "max_change") {
      // The file names every kind together "total"; the command line leaves
      // it out.
      std::string strItem = strKey + "=" + strValue;
      const size_t nTotal = strKey.rfind("total");
      if (nTotal != std::string::npos && nTotal + 5 == strKey.size() &&
          (nTotal == 0 || strKey[nTotal - 1] == ':'))
        strItem = strKey.substr(0, nTotal) + strValue;
      return m_settings.stMaxChange.Set(strItem, FROM_POLICY_FILE, strOrigin,
                                        pError);
    }
    if (m_strSection == "min") {
      const ListFact* pList = ListFactNamed(strKey);
      long long nMin = 0;
      if (pList == nullptr) return Unknown(line, pError);
      if (!ParseCount(strValue, &nMin))
        return Invalid(line, "a count of records", pError);
      m_settings.nMin[pList->eKind].Set(nMin, FROM_POLICY_FILE);
      return true;
    }
    if (m_strSection == "check") {
      if (strKey == "fail_on") {
        int iSeverity = 0;
        if (!SeverityOfFailOn(strValue, &iSeverity))
          return Invalid(line, "error, warning or never", pError);
        m_settings.strFailOn.Set(strValue, FROM_POLICY_FILE);
        return true;
      }
      if (strKey == "settle" || strKey == "wait") {
        double dSeconds = 0;
        if (!ParseSeconds(strValue, &dSeconds))
          return Invalid(line, "seconds, 0 or more", pError);
        (strKey == "settle" ? m_settings.dSettle : m_settings.dWait)
            .Set(dSeconds, FROM_POLICY_FILE);
        return true;
      }
      return Unknown(line, pError);
    }
    if (m_strSection == "day_before") {
      m_dayBefore.bGiven = true;
      if (strKey == "config") {
        if (strValue.empty()) return Invalid(line, "a path", pError);
        m_dayBefore.strConfig =
            ResolveAgainstFolder(FolderOf(m_strPath), strValue);
        return true;
      }
      if (strKey == "date") {
        if (strValue == "previous_weekday") {
          m_dayBefore.eRule = DAY_BEFORE_WEEKDAY;
        } else if (strValue == "previous_day") {
          m_dayBefore.eRule = DAY_BEFORE_DAY;
        } else if (ParseDay(strValue, &m_dayBefore.date)) {
          m_dayBefore.eRule = DAY_BEFORE_DATE;
        } else {
          return Invalid(line, "previous_weekday, previous_day or YYYYMMDD",
                         pError);
        }
        return true;
      }
      if (strKey == "holidays") {
        if (!ParseHolidays(strValue, &m_dayBefore.vecHolidays))
          return Invalid(line, "days as YYYYMMDD", pError);
        return true;
      }
      return Unknown(line, pError);
    }
    return Unknown(line, pError);
  }

  bool Section(const IniLine& line, std::string* pError) {
    static const char* const kSections[] = {"check", "severity", "max_change",
                                            "min", "day_before"};
    m_strSection = line.strName;
    for (const char* pSection : kSections)
      if (m_strSection == pSection) {
        if (m_strSection == "day_before") m_dayBefore.bGiven = true;
        return true;
      }
    *pError = Where(line) + ": unknown section [" + line.strName +
              "]; the sections are [check], [severity], [max_change], [min] "
              "and [day_before]";
    return false;
  }

  bool InSection() const { return !m_strSection.empty(); }

  std::string Where(const IniLine& line) const {
    return "--policy " + m_strPath + " line " + std::to_string(line.iNumber);
  }

 private:
  bool Unknown(const IniLine& line, std::string* pError) const {
    *pError = Where(line) + ": unknown key " + line.strName + " in [" +
              m_strSection + "] (see the operator's guide for its keys)";
    return false;
  }
  bool Invalid(const IniLine& line, const char* pWanted,
               std::string* pError) const {
    *pError = Where(line) + ": " + line.strName + " = " + line.strValue +
              ": write " + pWanted;
    return false;
  }

  std::string m_strPath;
  CheckSettings& m_settings;
  DayBeforePolicy& m_dayBefore;
  std::string m_strSection;
};

}  // namespace

bool ReadGatePolicy(const std::string& strPath, CheckSettings* pSettings,
                    DayBeforePolicy* pDayBefore, std::string* pError) {
  std::string strText;
  if (!ReadWholeFile(strPath, &strText)) {
    *pError = "--policy " + strPath + ": cannot be read";
    return false;
  }
  std::vector<IniLine> vecLines;
  if (!ReadIniLines(strText, &vecLines)) {
    *pError = "--policy " + strPath + ": no memory to read it";
    return false;
  }
  CPolicyReader reader(strPath, pSettings, pDayBefore);
  for (const IniLine& line : vecLines) {
    switch (line.eKind) {
      case IniLine::BLANK:
        break;
      case IniLine::SECTION:
        if (!reader.Section(line, pError)) return false;
        break;
      case IniLine::ENTRY:
        if (!reader.InSection()) {
          *pError =
              reader.Where(line) + ": " + line.strName + " before any section";
          return false;
        }
        if (!reader.Entry(line, pError)) return false;
        break;
      case IniLine::MALFORMED:
      case IniLine::ZERO_BYTE:
        *pError =
            reader.Where(line) + ": neither a [section] nor a key = value";
        return false;
    }
  }
  pSettings->strPolicy.Set(strPath, FROM_COMMAND_LINE);
  return true;
}

Day DayBeforeOf(const Day& day, const DayBeforePolicy& policy) {
  if (policy.eRule == DAY_BEFORE_DATE) return policy.date;
  long n = DayNumber(day) - 1;
  if (policy.eRule == DAY_BEFORE_DAY) return DayOfNumber(n);
  // 1970-01-01 was a Thursday: n % 7 is 2 for a Saturday, 3 for a Sunday.
  // A year of holidays at most is passed over.
  for (int i = 0; i < 366; ++i, --n) {
    const long iWeekday = ((n % 7) + 7) % 7;
    if (iWeekday == 2 || iWeekday == 3) continue;
    const Day candidate = DayOfNumber(n);
    if (std::none_of(
            policy.vecHolidays.begin(), policy.vecHolidays.end(),
            [&](const Day& holiday) { return SameDay(holiday, candidate); }))
      return candidate;
  }
  return DayOfNumber(DayNumber(day) - 1);
}

void SetDayBefore(const DayBeforePolicy& policy, CheckSettings* pSettings) {
  if (!policy.bGiven) return;
  CheckSettings& settings = *pSettings;
  if (settings.dayAgainst.eFrom != FROM_COMMAND_LINE)
    settings.dayAgainst.Set(DayBeforeOf(settings.day.value, policy),
                            FROM_POLICY_FILE);
  if (settings.strAgainst.eFrom != FROM_COMMAND_LINE &&
      !policy.strConfig.empty())
    settings.strAgainst.Set(
        ResolveDateTemplates(policy.strConfig, settings.dayAgainst.value),
        FROM_POLICY_FILE);
}
