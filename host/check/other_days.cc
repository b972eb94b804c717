/*
 * Resolves one list's configured path again for the day before and the day after, and builds a
 * clause for each file found there, worded to follow on from a message the caller already has.
 */
#include "host/check/other_days.h"

#include "host/day_files/file_facts.h"
#include "host/day_files/ini_config.h"
#include "host/pass/day_pass.h"
#include "host/records/shown_text.h"

std::string OtherDaysText(const std::string& strConfig, const Day& day,
                          ListKind eKind) {
  // The configuration as written: the day's own copy has its paths
  // resolved already.
  CIniConfig config;
  std::string strError;
  if (!config.Load(strConfig, &strError)) return std::string();
  std::string strText;
  for (int nDays : {-1, 1}) {
    DayList lists[kListCount];
    ResolveDayLists(&config, DayAfter(day, nDays), lists);
    const DayList& list = lists[eKind];
    // A path without a date template names the same file whatever the day, so finding it would say
    // nothing about a wrong date.
    if (!list.bConfigured || !list.bTemplated) continue;
    const FileFacts file = StatFileFacts(list.strResolved);
    if (!file.bExists || file.bFolder) continue;
    strText += "; the file of " + DayText(DayAfter(day, nDays)) +
               (nDays < 0 ? " (the day before)" : " (the day after)") +
               " is there: " + ShowSystemText(list.strResolved);
  }
  // Asked once, after both days, and only when a file was found.
  if (!strText.empty())
    strText += "; is --date " + DayText(day) + " the day meant?";
  return strText;
}
