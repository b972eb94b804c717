// Sending the member list: one record per timer step, in key order, pass
// after pass.
#include "common/record_send.h"
#include "host_link/log_channel.h"
#include "host_link/wire.h"
#include "member_feed/deal_xyhg.h"
#include "member_feed/held_back_line.h"

int CDealXyhg::DealTimeCall() {
  if (m_pConfig == nullptr) {
    TVK_LOG(LOG_FAIL, "[CDealXyhg::DealTimeCall] 入参为空!");
    return 1;
  }
  // Held back while the file's date is not the trading date; the position
  // stays, so the pass goes on where it stopped once they agree.
  if (m_pConfig->GetConfigInt(kInitDateSection, kCheckDateKey, 0) != 0 &&
      CheckInitDate() == 1) {
    TVK_LOG(LOG_FAIL, kHeldBackLine << m_szFilePath << "文件日期失败,请检查!");
    return 1;
  }
  if (m_nSendPos == 1) m_itSend = m_MemberRecords.Begin();
  if (m_nSendPos > m_MemberRecords.Size()) {
    m_nSendPos = 1;
    return 1;
  }
  if (m_itSend != m_MemberRecords.End()) {
    PackJysInfo();
    const int iRet = SendJysInfo();
    if (iRet != 0)
      TVK_LOG(
          LOG_FAIL,
          "[CDealXyhg::DealTimeCall] SendJysInfo 失败!, 返回错误码：" << iRet);
    // A record that failed is not sent again in this pass.
    ++m_itSend;
    ++m_nSendPos;
  }
  if (m_nSendPos > m_MemberRecords.Size()) {
    m_nSendPos = 1;
    return 1;
  }
  return 0;
}

void CDealXyhg::PackJysInfo() {
  if (m_IF2PackerV2 == nullptr) {
    TVK_LOG(LOG_FAIL, "[CDealXyhg::PackJysInfo]入参为空！");
    return;
  }
  const BondMemberInfo* pInfo = &m_itSend->stInfo;
  const char* const ppValues[] = {pInfo->szAgencyNo, pInfo->szAgencyName,
                                  pInfo->szShortName};
  PackRecord(m_IF2PackerV2, kMemberRecord, ppValues);
}

int CDealXyhg::SendJysInfo() {
  if (m_IF2PackerV2 == nullptr || m_pESBMessge == nullptr) {
    TVK_LOG(LOG_FAIL,
            "[CDealXyhg::SendJysInfo]指针m_IF2PackerV2或m_pESBMessge为空!");
    return -1;
  }
  // No send callback, or one that threw: the record is taken and reported
  // as failed, by the caller's line alone (codes -3 and -4).
  static const SendTexts kTexts = {"[CDealXyhg::SendJysInfo] GetPackBuf失败!",
                                   "[CDealXyhg::SendJysInfo] GetESBBuffer失败!",
                                   nullptr, nullptr};
  return SendPacked(m_IF2PackerV2, m_pESBMessge, kMemberRecord.iFunctionNo,
                    kTexts);
}
