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
  PlatformFileStamp stStamp;
  bool bStamped = false;
  const int iRet = ReadLines(m_vecSpare, &stStamp, &bStamped);
  if (iRet != 0) return iRet;
  TakeLines(stStamp, bStamped);
  return 0;
}

void CDealJyxx::TakeLines(const PlatformFileStamp& stRead, bool bStamped) {
  m_vecLines.Swap(m_vecSpare);
  // However old the file's time, its writer may be at work: that time is
  // set by the writer's machine, and only a stamp seen to stay put on this
  // machine's clock tells that the file is finished. A file that cannot be
  // watched (no stamp) ends where it ends.
  m_bLastLineHeld = bStamped && m_vecLines.WithholdOpenLine();
  m_nLineCount = m_vecLines.Count();
  m_stSeenStamp = stRead;
  m_nSeenAt = PlatformMonotonicMillis();
  m_bSeenDiffers = false;
  m_bStamped = bStamped;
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
  // looked at. A file that is gone for the moment has no new version, and
  // a held line waits for it.
  PlatformFileStamp stNow;
  if (!m_bStamped || !PlatformGetFileStamp(m_szFilePath, &stNow)) return;
  if (stNow != m_stSeenStamp) {
    LookAtVersion(stNow);
    return;
  }
  // The clock only moves forward; a negative span is taken as time passed.
  const int64_t nStill = PlatformMonotonicMillis() - m_nSeenAt;
  if (!m_bLastLineHeld || (nStill >= 0 && nStill < kRosterQuietMillis)) return;
  m_bLastLineHeld = false;
  if (!m_bSeenDiffers) {
    // The bytes loaded, still: the open last line is the file's end.
    m_vecLines.ReleaseOpenLine();
    m_nLineCount = m_vecLines.Count();
    return;
  }
  // Still with other bytes: no delivery caught half-way, a change. Today's
  // list stays as loaded, without the held line, which is no line of the
  // file as it is now.
  TVK_LOG(LOG_WARN, "[DealJyxx::CheckFileVersion] 文件"
                        << m_szFilePath
                        << "加载后被修改,次日或重新初始化后生效!");
}

bool CDealJyxx::LookAtVersion(PlatformFileStamp stNow) {
  // Only a version at least as long as the bytes loaded can hold them.
  bool bDiffers = true;
  if (stNow.nSize >= static_cast<int64_t>(m_vecLines.ByteCount())) {
    PlatformFileStamp stRead;
    bool bStamped = false;
    // A failed read has logged its line; the next look reads again.
    if (ReadLines(m_vecSpare, &stRead, &bStamped) != 0) return false;
    if (bStamped) stNow = stRead;
    if (m_vecSpare.Extends(m_vecLines)) {
      // Loaded while it was being written: the rest belongs to today's
      // list, and the last line loaded may have been cut short. The writer
      // may still be at work: a line it has not ended yet waits.
      TakeLines(stNow, bStamped);
      TVK_LOG(LOG_WARN, "[DealJyxx::CheckFileVersion] 文件"
                            << m_szFilePath << "加载后被追加,已重新加载!");
      return true;
    }
    // The same bytes again (touched, or delivered a second time) are no
    // change; a held line's wait starts again.
    bDiffers = !m_vecSpare.SameBytes(m_vecLines);
  }
  m_stSeenStamp = stNow;
  m_nSeenAt = PlatformMonotonicMillis();
  m_bSeenDiffers = bDiffers;
  // Today's list stays as loaded; the file is loaded once a day. While a
  // line is held, the version may be a delivery caught half-way: it is
  // judged once the file is still.
  if (bDiffers && !m_bLastLineHeld)
    TVK_LOG(LOG_WARN, "[DealJyxx::CheckFileVersion] 文件"
                          << m_szFilePath
                          << "加载后被修改,次日或重新初始化后生效!");
  return true;
}
