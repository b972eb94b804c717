// Loading a roster file (read whole, aside, and swapped in only when read)
// and watching its version between passes.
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
  // Read aside and swap in only when the whole file was read.
  CRosterLines lines;
  PlatformFileStamp stStamp;
  bool bStamped = false;
  const int iRet = ReadLines(lines, &stStamp, &bStamped);
  if (iRet != 0) return iRet;
  m_vecLines.Swap(lines);
  m_nLineCount = m_vecLines.Count();
  m_stSeenStamp = stStamp;
  m_bStamped = bStamped;
  return 0;
}

int CDealJyxx::ReadLines(CRosterLines& lines, PlatformFileStamp* pStamp,
                         bool* pStamped) {
  FILE* pFile = PlatformOpenBinary(m_szFilePath);
  if (pFile == nullptr) {
    TVK_LOG(LOG_FAIL, "打开文件: " << m_szFilePath << ", 错误!该文件不存在!");
    return -2;
  }
  // A writer still at work shows as a size or time that moved while the
  // file was read: what was read may end anywhere, inside a line or a
  // double-byte character.
  PlatformFileStamp stBefore;
  const bool bBefore = PlatformGetStreamStamp(pFile, &stBefore);
  const int iRead = lines.ReadFrom(pFile);
  PlatformFileRead(m_szFilePath);
  const bool bAfter = PlatformGetStreamStamp(pFile, pStamp);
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
  if (bBefore != bAfter || (bAfter && stBefore != *pStamp)) {
    TVK_LOG(LOG_FAIL, "[DealJyxx::LoadFromFile] 读取文件"
                          << m_szFilePath << "时文件被修改,保留原有数据!");
    return -6;
  }
  *pStamped = bAfter;
  return 0;
}

void CDealJyxx::CheckFileVersion() {
  // A stamp costs no read; the file is read only for a version not yet
  // looked at. A file that is gone for the moment has no new version.
  PlatformFileStamp stNow;
  if (!m_bStamped || !PlatformGetFileStamp(m_szFilePath, &stNow) ||
      stNow == m_stSeenStamp)
    return;
  // Only a file that grew can hold the loaded bytes and more.
  if (stNow.nSize > static_cast<int64_t>(m_vecLines.ByteCount())) {
    CRosterLines lines;
    PlatformFileStamp stRead;
    bool bStamped = false;
    // A failed read has logged its line; the next pass looks again.
    if (ReadLines(lines, &stRead, &bStamped) != 0) return;
    if (lines.Extends(m_vecLines)) {
      // Loaded while it was being written: the rest belongs to today's
      // list, and the last line loaded may have been cut short.
      m_vecLines.Swap(lines);
      m_nLineCount = m_vecLines.Count();
      m_stSeenStamp = stRead;
      m_bStamped = bStamped;
      TVK_LOG(LOG_WARN, "[DealJyxx::CheckFileVersion] 文件"
                            << m_szFilePath << "加载后被追加,已重新加载!");
      return;
    }
    if (bStamped) stNow = stRead;
  }
  // Today's list stays as loaded; the file is loaded once a day.
  m_stSeenStamp = stNow;
  TVK_LOG(LOG_WARN, "[DealJyxx::CheckFileVersion] 文件"
                        << m_szFilePath
                        << "加载后被修改,次日或重新初始化后生效!");
}
