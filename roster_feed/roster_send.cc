// Sending a roster: one line per timer step, in file order, pass after
// pass.
#include <cstring>
#include <new>
#include <string>

#include "common/record_send.h"
#include "host_link/log_channel.h"
#include "roster_feed/deal_jyxx.h"
#include "roster_feed/roster_layout.h"

int CDealJyxx::SendStep() {
  // A held line goes out in the step that reaches it once its wait is over,
  // not a whole pass later.
  if (m_nSendPos == 0 || (m_bLastLineHeld && m_nSendPos >= m_nLineCount))
    CheckFileVersion();
  if (m_vecLines.Empty()) {
    TVK_LOG(LOG_WARN, "债券市场交易文件解析失败,文件为空!");
    return 1;
  }
  if (m_nSendPos >= m_nLineCount) {
    m_nSendPos = 0;
    return 1;
  }
  // Cutting the fields takes memory; a line that finds none is taken like
  // a line whose send failed, and no exception reaches the host.
  bool bCut = true;
  try {
    const std::string strLine = m_vecLines.Line(m_nSendPos);
    for (int k = 1; k <= m_nColumnCount; ++k)
      m_strPart[k] = GetPart(strLine, "\t", k);
  } catch (const std::bad_alloc&) {
    bCut = false;
  }
  if (bCut)
    SendInfo();
  else
    TVK_LOG(LOG_FAIL, "[DealJyxx::SendStep] 内存不足,第" << m_nSendPos + 1
                                                         << "行未发送!");
  // The next record's values start empty, with nothing of this one behind.
  const RosterLayout& layout = RosterLayoutForColumns(m_nColumnCount);
  memset(ValueRecord(layout), 0, layout.nRecordSize);
  ++m_nSendPos;
  return 0;
}

void CDealJyxx::SendInfo() {
  if (m_IF2PackerV2 == nullptr || m_pESBMessge == nullptr) {
    TVK_LOG(LOG_FAIL, "[DealJyxx::SendInfo] 入参为空!");
    return;
  }
  const RosterLayout& layout = RosterLayoutForColumns(m_nColumnCount);
  char* pRecord = ValueRecord(layout);
  const char* ppValues[WIRE_MAX_FIELDS];
  for (int i = 0; i < layout.pRecord->nFields; ++i) {
    const RosterValue& value = layout.values[i];
    Trim(m_strPart[value.iColumn].c_str(), pRecord + value.nOffset,
         value.nSize);
    ppValues[i] = pRecord + value.nOffset;
  }
  PackRecord(m_IF2PackerV2, *layout.pRecord, ppValues);
  static const SendTexts kTexts = {"[DealJyxx::SendInfo] pack数据为空!",
                                   "[DealJyxx::SendInfo] ESBMsg数据为空!",
                                   "[DealJyxx::SendInfo] 发送回调为空!",
                                   "[DealJyxx::SendInfo] 发送回调异常!"};
  SendPacked(m_IF2PackerV2, m_pESBMessge, layout.pRecord->iFunctionNo, kTexts);
}

char* CDealJyxx::ValueRecord(const RosterLayout& layout) {
  char* const pRecords[] = {reinterpret_cast<char*>(&m_stInvestor),
                            reinterpret_cast<char*>(&m_stTrader)};
  return pRecords[layout.iValueRecord];
}
