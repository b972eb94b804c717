#include "common/date_template.h"

#include <cstdio>
#include <cstring>

#include "host_link/log_channel.h"

namespace {

// At every occurrence of pTemplate (searched again from the start after
// each replacement), overwrites its characters from nSkip on with as many
// characters of pWith.
void ReplaceAll(char* pText, const char* pTemplate, const char* pWith,
                size_t nSkip) {
  const size_t nLen = strlen(pTemplate);
  for (char* p = strstr(pText, pTemplate); p != nullptr;
       p = strstr(pText, pTemplate))
    memcpy(p + nSkip, pWith, nLen - nSkip);
}

}  // namespace

int ReplaceFileNameDate(char* pFileName, const PlatformTime& stDate) {
  if (pFileName == nullptr) {
    TVK_LOG(LOG_FAIL, "pFileName is NULL");
    return -1;
  }
  char szDate[9];
  snprintf(szDate, sizeof(szDate), "%04d%02d%02d", stDate.wYear % 10000,
           stDate.wMonth % 100, stDate.wDay % 100);
  static const char kMonthChars[] = "123456789ABC";
  const char szMonth[2] = {stDate.wMonth >= 1 && stDate.wMonth <= 12
                               ? kMonthChars[stDate.wMonth - 1]
                               : '0',
                           0};

  ReplaceAll(pFileName, "YYYYMMDD", szDate, 0);
  ReplaceAll(pFileName, "yyyymmdd", szDate, 0);
  ReplaceAll(pFileName, "YYMMDD", szDate + 2, 0);
  ReplaceAll(pFileName, "yymmdd", szDate + 2, 0);
  ReplaceAll(pFileName, "MMDD", szDate + 4, 0);
  ReplaceAll(pFileName, "mmdd", szDate + 4, 0);
  ReplaceAll(pFileName, ".MDD", szDate + 6, 2);  // the ".M" stays
  ReplaceAll(pFileName, ".M", szMonth, 1);
  return 0;
}
