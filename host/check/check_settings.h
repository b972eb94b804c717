// What check is asked to judge, as checked: every value valid, each with
// where it came from, so that a report can say which settings are the
// defaults and which the operator chose.
#ifndef TAVRINK_HOST_CHECK_CHECK_SETTINGS_H_
#define TAVRINK_HOST_CHECK_CHECK_SETTINGS_H_

#include <string>
#include <utility>

#include "host/check/check_findings.h"
#include "host/day_files/day_paths.h"
#include "host/diff/max_change.h"
#include "host/records/list_facts.h"
#include "host/records/setting_from.h"

// A value and its source.
template <typename T>
struct Setting {
  T value{};
  SettingFrom eFrom = FROM_DEFAULT;

  Setting() = default;
  Setting(T v) : value(std::move(v)) {}  // NOLINT: a default converts
  // Sets the value as the source gives it.
  void Set(T v, SettingFrom eSource) {
    value = std::move(v);
    eFrom = eSource;
  }
};

// The files must stay the same for this many seconds, counted from before
// they are read: longer than a writer's pause between two lines, and than
// the module's own quiet time for an open last line.
const double kDefaultSettle = 3.0;
// Hours: an export of the evening before, checked the next day until the
// early afternoon, is younger; yesterday morning's file left in place is
// older. After a weekend or a holiday the last export is older still: give
// --max-age 72 on such a morning.
const double kDefaultMaxAge = 22.0;

struct CheckSettings {
  // The policy file the gate was read from; none when empty.
  Setting<std::string> strPolicy;
  Setting<std::string> strModule;  // path of the module
  Setting<std::string> strConfig;  // the day's configuration
  Setting<Day> day;                // its paths' date templates resolve for it
  // The least severity that fails the day: "error", "warning" or "never".
  Setting<std::string> strFailOn = std::string("error");
  Setting<long long> nMin[kListCount];  // records each list must send
  // Each cause's severity, for every list or one, each with its source.
  Setting<SeverityPolicy> stPolicy;
  // YYYYMMDD, the trading date the module is given; the configuration's
  // when empty.
  Setting<std::string> strTradingDate;
  // The day before, whose change to this day is judged too; none when
  // empty.
  Setting<std::string> strAgainst;
  Setting<Day> dayAgainst;  // its paths' day
  // Past these a list's change from the day before fails; each limit with
  // its source.
  ChangeLimits stMaxChange;
  // Watches the files until they have stayed the same dSettle seconds
  // (none when 0), from before they are read, at most dWait seconds.
  Setting<double> dSettle = kDefaultSettle;
  Setting<double> dWait = 300.0;
  // On today's day, a file modified more than dMaxAge hours before, by
  // this machine's clock, is stale (none when 0).
  Setting<double> dMaxAge = kDefaultMaxAge;
};

#endif  // TAVRINK_HOST_CHECK_CHECK_SETTINGS_H_
