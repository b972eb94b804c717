// The trading-date check: the member file's name carries its trading date,
// and the list is held back while that is not the host's trading date.
#include <cstring>

#include "host_link/log_channel.h"
#include "host_link/wire.h"
#include "member_feed/deal_xyhg.h"

int CDealXyhg::CheckInitDate() {
  if (m_szFilePath[0] == 0) {
    TVK_LOG(LOG_NOTICE, "[CDealXyhg::CheckInitDate] 交易商文件没有配置！!");
    return 0;
  }
  // The date is the 8 characters before a four-character extension, as in
  // ...\bondmbrinfoYYYYMMDD.xml. The file name begins after the last
  // separator, a backslash or a forward slash (Windows takes both, POSIX
  // paths have only the latter).
  char szFileDate[9] = {0};
  const size_t nPath = strlen(m_szFilePath);
  const char* pSeparator = strrchr(m_szFilePath, '\\');
  const char* pSlash = strrchr(m_szFilePath, '/');
  if (pSlash != nullptr && (pSeparator == nullptr || pSlash > pSeparator))
    pSeparator = pSlash;
  if (pSeparator != nullptr &&
      nPath - static_cast<size_t>(pSeparator - m_szFilePath) > 12)
    memcpy(szFileDate, m_szFilePath + nPath - 12, 8);

  char szTradeDate[9] = {0};
  const char* pTrade =
      m_pConfig != nullptr
          ? m_pConfig->GetConfigString(kInitDateSection, kTradingDateKey, "")
          : nullptr;
  if (pTrade != nullptr) strncpy(szTradeDate, pTrade, 8);

  if (strncmp(szTradeDate, szFileDate, 8) == 0) return 0;
  TVK_LOG(LOG_WARN, "债券市场交易商信息" << m_szFilePath << "时间："
                                         << szFileDate << " 系统交易时间："
                                         << szTradeDate
                                         << "，时间不匹配不进行转代码！");
  return 1;
}
