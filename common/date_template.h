// Date templates in configured file names.
#ifndef TAVRINK_COMMON_DATE_TEMPLATE_H_
#define TAVRINK_COMMON_DATE_TEMPLATE_H_

#include "platform/platform.h"

// Replaces, in place, every date template of pFileName by the date of
// stDate (its year, month and day; the feeds pass the local time). Passes, in
// order: "YYYYMMDD", "yyyymmdd" (the date), "YYMMDD", "yymmdd" (its last six),
// "MMDD", "mmdd" (month and day), ".MDD" (the day after ".M"), ".M" (the M
// becomes the month character 1-9, A, B, C). Every replacement has the length
// of what it overwrites. 0, or -1 (logged) when pFileName is null.
int ReplaceFileNameDate(char* pFileName, const PlatformTime& stDate);

#endif  // TAVRINK_COMMON_DATE_TEMPLATE_H_
