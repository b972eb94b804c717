#include "roster_feed/deal_jyxx.h"

#include <cstdio>
#include <cstring>

#include "common/feed_setup.h"
#include "common/gbk_text.h"
#include "common/record_send.h"
#include "host_link/log_channel.h"
#include "platform/platform.h"
#include "roster_feed/roster_layout.h"

namespace {

// The longest field GetPart hands on; wider than every value field.
const size_t kMaxPart = 511;

}  // namespace

CDealJyxx::CDealJyxx(IHostConfig* pConfig, const char* pKey)
    : m_nLineCount(0),
      m_nSendPos(0),
      m_IF2PackerV2(nullptr),
      m_pESBMessge(nullptr),
      m_nColumnCount(RosterLayoutForKey(pKey).nColumns),
      m_pConfig(nullptr) {
  memset(m_szFilePath, 0, sizeof(m_szFilePath));
  memset(&m_stInvestor, 0, sizeof(m_stInvestor));
  memset(&m_stTrader, 0, sizeof(m_stTrader));
  m_pConfig = pConfig;
  if (pConfig != nullptr && pKey != nullptr) {
    const char* pPath = pConfig->GetConfigString(kFileSection, pKey, "");
    if (pPath != nullptr)
      memcpy(m_szFilePath, pPath, strnlen(pPath, sizeof(m_szFilePath) - 1));
  }
}

CDealJyxx::~CDealJyxx() {
  m_vecLines.Clear();
  m_nLineCount = 0;
  ReleaseFeedMessaging(m_IF2PackerV2, m_pESBMessge);
}

int CDealJyxx::Init() {
  return SetUpFeedMessaging("[DealJyxx::Init]", m_IF2PackerV2, m_pESBMessge,
                            m_szFilePath);
}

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

int CDealJyxx::SendStep() {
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
                                   "[DealJyxx::SendInfo] 发送回调为空!"};
  SendPacked(m_IF2PackerV2, m_pESBMessge, layout.pRecord->iFunctionNo, kTexts);
}

char* CDealJyxx::ValueRecord(const RosterLayout& layout) {
  char* const pRecords[] = {reinterpret_cast<char*>(&m_stInvestor),
                            reinterpret_cast<char*>(&m_stTrader)};
  return pRecords[layout.iValueRecord];
}

std::string CDealJyxx::GetPart(std::string strLine, const char* pSep, int n) {
  // An empty separator separates nothing; it is as good as none.
  if (pSep == nullptr || pSep[0] == 0) {
    TVK_LOG(LOG_FAIL, "[DealJyxx::GetPart] 入参为空!");
    return std::string();
  }
  if (n <= 0) return std::string();
  // With a separator behind the last field too, every field ends at one.
  strLine += pSep;
  const size_t nSep = strlen(pSep);
  size_t nStart = 0;
  for (int k = 1; k < n; ++k) {
    const size_t nPos = strLine.find(pSep, nStart);
    if (nPos == std::string::npos) return std::string();
    nStart = nPos + nSep;
  }
  const size_t nEnd = strLine.find(pSep, nStart);
  if (nEnd == std::string::npos) return std::string();  // fewer than n fields
  // Separators are ASCII and never the trail byte of a double-byte
  // character, so the field's first byte begins a character.
  const size_t nLen =
      GbkFitLength(strLine.data() + nStart, nEnd - nStart, kMaxPart);
  return strLine.substr(nStart, nLen);
}

void CDealJyxx::Trim(const char* pSrc, char* pDst, size_t nDstSize) {
  if (pSrc == nullptr || pDst == nullptr) {
    TVK_LOG(LOG_FAIL, "[DealJyxx::Trim] 入参为空!");
    return;
  }
  size_t nFirst = 0;
  size_t nLast = strlen(pSrc);
  while (nFirst < nLast && pSrc[nFirst] == ' ') ++nFirst;
  while (nLast > nFirst && pSrc[nLast - 1] == ' ') --nLast;
  if (nFirst == nLast) return;
  GbkCopyToField(pSrc + nFirst, nLast - nFirst, pDst, nDstSize);
}
