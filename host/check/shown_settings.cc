/*
 * Flattens check's settings into rows of name, value text and origin, in the order a report prints
 * them. Each row goes through the local show function, and optional settings are left out or
 * replaced by one summary row, so the result is never empty.
 */
#include "host/check/shown_settings.h"

#include "host/diff/change_limits.h"

std::vector<ShownSetting> ShowSettings(const CheckSettings& settings) {
  std::vector<ShownSetting> vecShown;
  auto show = [&vecShown](const std::string& strName,
                          const std::string& strValue, SettingFrom eFrom) {
    vecShown.push_back(ShownSetting{strName, strValue, eFrom});
  };
  if (!settings.strPolicy.value.empty())
    show("policy", settings.strPolicy.value, settings.strPolicy.eFrom);
  show("fail_on", settings.strFailOn.value, settings.strFailOn.eFrom);
  const std::vector<SeverityPolicy::Item> vecSeverities =
      settings.stPolicy.value.Items();
  // Without any item the loop below would add nothing, and the reader could not tell defaults in
  // force from a missing row.
  if (vecSeverities.empty()) show("severity", "the defaults", FROM_DEFAULT);
  for (const SeverityPolicy::Item& item : vecSeverities)
    show("severity " + item.strName, SeverityName(item.eSeverity), item.eFrom);
  const std::vector<ChangeLimits::Item> vecLimits =
      settings.stMaxChange.Items();
  if (vecLimits.empty()) show("max_change", "none", FROM_DEFAULT);
  for (const ChangeLimits::Item& item : vecLimits)
    show("max_change " + item.strName, NumberText(item.dPercent) + "%",
         item.eFrom);
  for (int i = 0; i < kListCount; ++i) {
    const Setting<long long>& min = settings.nMin[i];
    // The origin decides, not the number: a minimum explicitly set to its default value still gets
    // a row.
    if (min.eFrom != FROM_DEFAULT)
      show(std::string("min ") + ListFactOf(static_cast<ListKind>(i)).pName,
           std::to_string(min.value), min.eFrom);
  }
  // The date is shown only along with the configuration it belongs to, since without one there is
  // no day before to compare.
  if (!settings.strAgainst.value.empty()) {
    show("day_before config", settings.strAgainst.value,
         settings.strAgainst.eFrom);
    show("day_before date", DayText(settings.dayAgainst.value),
         settings.dayAgainst.eFrom);
  }
  show("settle", NumberText(settings.dSettle.value) + " s",
       settings.dSettle.eFrom);
  show("wait", NumberText(settings.dWait.value) + " s", settings.dWait.eFrom);
  return vecShown;
}
