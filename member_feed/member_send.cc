// Sending the member list: one record per timer step, in key order, pass
// after pass.
#include "host_link/log_channel.h"
#include "host_link/module_state.h"
#include "host_link/wire.h"
#include "member_feed/deal_xyhg.h"

int CDealXyhg::DealTimeCall() {
  if (m_pConfig == nullptr) {
    TVK_LOG(LOG_FAIL, "[CDealXyhg::DealTimeCall] 入参为空!");
    return 1;
  }
  // Held back while the file's date is not the trading date; the position
  // stays, so the pass goes on where it stopped once they agree.
  if (m_pConfig->GetConfigInt(kDateSection, kCheckDateKey, 0) != 0 &&
      CheckInitDate() == 1) {
    TVK_LOG(LOG_FAIL, "[CDealXyhg::DealTimeCall]校验"
                          << m_szFilePath << "文件日期失败,请检查!");
    return 1;
  }
  if (m_nSendPos == 1) m_itSend = m_mapMember.begin();
  if (m_nSendPos > m_mapMember.size()) {
    m_nSendPos = 1;
    return 1;
  }
  if (m_itSend != m_mapMember.end()) {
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
  if (m_nSendPos > m_mapMember.size()) {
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
  const BondMemberInfo* pInfo = m_itSend->second;
  m_IF2PackerV2->OpenPack();
  for (int i = 0; i < kMemberRecord.nFields; ++i) {
    const WireField& field = kMemberRecord.fields[i];
    m_IF2PackerV2->DeclareField(field.pName, field.cType, field.iWidth,
                                field.iScale);
  }
  m_IF2PackerV2->PutString(pInfo->szAgencyNo);
  m_IF2PackerV2->PutString(pInfo->szAgencyName);
  m_IF2PackerV2->PutString(pInfo->szShortName);
  m_IF2PackerV2->ClosePack();
}

int CDealXyhg::SendJysInfo() {
  if (m_IF2PackerV2 == nullptr || m_pESBMessge == nullptr) {
    TVK_LOG(LOG_FAIL,
            "[CDealXyhg::SendJysInfo]指针m_IF2PackerV2或m_pESBMessge为空!");
    return -1;
  }
  const int nPackSize = m_IF2PackerV2->GetPackSize();
  void* pPack = m_IF2PackerV2->GetPackBuf();
  if (nPackSize <= 0 || pPack == nullptr) {
    TVK_LOG(LOG_FAIL, "[CDealXyhg::SendJysInfo] GetPackBuf失败!");
    return -1;
  }
  m_pESBMessge->BeginMessage(MESSAGE_KIND, kMemberRecord.iFunctionNo);
  // A message without its pack field is as unusable as one without a
  // buffer: the same failure.
  ESBMessageField* pField = m_pESBMessge->GetFieldByTag(RECORD_TAG);
  if (pField == nullptr) {
    TVK_LOG(LOG_FAIL, "[CDealXyhg::SendJysInfo] GetESBBuffer失败!");
    return -2;
  }
  // A pack the field could not take (the library's negative result) would
  // go out as an empty record: the same failure again.
  if (pField->PutBytes(pPack, nPackSize) < 0) {
    TVK_LOG(LOG_FAIL, "[CDealXyhg::SendJysInfo] GetESBBuffer失败!");
    return -2;
  }
  int nLength = 0;
  void* pMessage = m_pESBMessge->GetESBBuffer(&nLength);
  if (nLength <= 0 || pMessage == nullptr) {
    TVK_LOG(LOG_FAIL, "[CDealXyhg::SendJysInfo] GetESBBuffer失败!");
    return -2;
  }
  // No send callback: the record is taken and reported as failed.
  if (SendToHost(pMessage, nLength) == SEND_NO_CALLBACK)
    return SEND_NO_CALLBACK;
  return 0;
}
