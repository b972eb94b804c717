/*
 * Looks for files left over from an earlier export by two signs: their age, and bytes equal to the
 * day before's file. JudgeAges runs JudgeAge over the lists, while JudgeSameAsBefore takes one
 * list's two days. The single-file rules write *pFinding only when they return true.
 */
#include "host/check/stale_rules.h"

#include <cstdio>

#include "host/day_files/file_facts.h"
#include "host/day_files/file_paths.h"
#include "host/records/shown_text.h"

bool JudgeAge(ListKind eKind, const std::string& strModified,
              int64_t nAgeMillis, double dMaxAgeHours, Finding* pFinding) {
  const double dHours = static_cast<double>(nAgeMillis) / 3600000.0;
  // 90000000 ms are 25.0 hours, which is stale under a limit of 24; an age equal to the limit
  // still passes. A negative age, from a file time ahead of this clock, never exceeds a positive
  // limit.
  if (dMaxAgeHours <= 0 || dHours <= dMaxAgeHours) return false;
  char szText[300];
  snprintf(szText, sizeof(szText),
           "modified %s, %.1f hours ago by this machine's clock, more than "
           "--max-age %g hours: the day's export may not have run and left "
           "an older file",
           strModified.c_str(), dHours, dMaxAgeHours);
  *pFinding = MakeFinding(eKind, CAUSE_STALE_FILE, 0, szText);
  return true;
}

void JudgeAges(const DayList lists[kListCount], double dMaxAgeHours,
               std::vector<Finding>* pFindings) {
  for (int i = 0; i < kListCount; ++i) {
    const DayList& list = lists[i];
    if (!list.bConfigured || !list.stFile.bExists || list.stFile.bFolder)
      continue;
    Finding finding;
    // The file facts hold whole seconds, JudgeAge takes milliseconds.
    if (JudgeAge(static_cast<ListKind>(i), list.stFile.strModified,
                 list.stFile.nAgeSeconds * 1000, dMaxAgeHours, &finding))
      pFindings->push_back(finding);
  }
}

bool JudgeSameAsBefore(ListKind eKind, const DayList& today,
                       const DayList& before, Finding* pFinding) {
  if (!today.bConfigured || !before.bConfigured || !today.stFile.bExists ||
      !before.stFile.bExists || today.stFile.bFolder || before.stFile.bFolder)
    return false;
  const std::string strToday = AbsolutePathOf(today.strResolved);
  const std::string strBefore = AbsolutePathOf(before.strResolved);
  // One path used for both days would only be compared with itself. Differing sizes settle the
  // question before any bytes are read.
  if (strToday == strBefore || today.stFile.nSize != before.stFile.nSize ||
      !FilesHoldSameBytes(strToday, strBefore))
    return false;
  *pFinding = MakeFinding(
      eKind,
      eKind == LIST_MEMBER ? CAUSE_MEMBERS_SAME_AS_BEFORE
                           : CAUSE_SAME_AS_BEFORE,
      0,
      "the same bytes as the day before's " + ShowSystemText(strBefore) +
          " (modified " + before.stFile.strModified + "; this one " +
          today.stFile.strModified +
          "): the day's export may not have run and left the day before's "
          "file");
  return true;
}
