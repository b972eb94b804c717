// Loading a roster file: read whole, aside, and swapped in only when read.
#include <cstdio>

#include "host_link/log_channel.h"
#include "platform/platform.h"
#include "roster_feed/deal_jyxx.h"
#include "roster_feed/roster_lines.h"

int CDealJyxx::LoadFromFile() {
  if (m_szFilePath[0] == 0) {
    TVK_LOG(LOG_NOTICE, "[DealJyxx::LoadFromFile] 文件没有配置!");
    return -3;
  }
  FILE* pFile = PlatformOpenBinary(m_szFilePath);
  if (pFile == nullptr) {
    TVK_LOG(LOG_FAIL, "打开文件: " << m_szFilePath << ", 错误!该文件不存在!");
    return -2;
  }
  // Read aside and swap in only when the whole file was read.
  CRosterLines lines;
  const int iRead = lines.ReadFrom(pFile);
  fclose(pFile);
  if (iRead == ROSTER_READ_ERROR) {
    TVK_LOG(LOG_FAIL, "[DealJyxx::LoadFromFile] 读取文件"
                          << m_szFilePath << "出错,保留原有数据!");
    return -4;
  }
  if (iRead != ROSTER_READ_OK) {
    TVK_LOG(LOG_FAIL, "[DealJyxx::LoadFromFile] 文件"
                          << m_szFilePath << "过大,内存不足,保留原有数据!");
    return -5;
  }
  m_vecLines.Swap(lines);
  m_nLineCount = m_vecLines.Count();
  return 0;
}
