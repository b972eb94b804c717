// The member feed's life: construction, set-up, destruction, and the two
// text routines of the member file.
#include "member_feed/deal_xyhg.h"

#include <cstring>

#include "common/feed_setup.h"
#include "common/gbk_text.h"
#include "host_link/log_channel.h"
#include "host_link/wire.h"
#include "platform/platform.h"

namespace {

// The span of p without leading and trailing spaces; false when p is empty
// or all spaces. Only the space counts: tabs and other bytes stay.
bool SpaceTrimmed(const char* p, const char** ppBegin, size_t* pLen) {
  const char* pBegin = p;
  while (*pBegin == ' ') ++pBegin;
  if (*pBegin == 0) return false;
  const char* pEnd = pBegin + strlen(pBegin);
  while (pEnd[-1] == ' ') --pEnd;
  *ppBegin = pBegin;
  *pLen = static_cast<size_t>(pEnd - pBegin);
  return true;
}

}  // namespace

CDealXyhg::CDealXyhg(IHostConfig* pConfig)
    : m_IF2PackerV2(nullptr),
      m_pESBMessge(nullptr),
      m_itSend(m_mapMember.end()),
      m_nSendPos(1),
      m_pConfig(pConfig) {
  memset(m_szFilePath, 0, sizeof(m_szFilePath));
  if (m_pConfig == nullptr) return;
  const char* pPath =
      m_pConfig->GetConfigString(kFileSection, kMemberFileKey, "");
  if (pPath != nullptr) strncpy(m_szFilePath, pPath, sizeof(m_szFilePath) - 1);
}

CDealXyhg::~CDealXyhg() {
  ReleaseFeedMessaging(m_IF2PackerV2, m_pESBMessge);
  ClearMembers();
}

void CDealXyhg::ClearMembers() {
  for (MemberMap::value_type& entry : m_mapMember) delete entry.second;
  m_mapMember.clear();
  m_itSend = m_mapMember.end();
  m_nSendPos = 1;
}

int CDealXyhg::Init() {
  return SetUpFeedMessaging("[CDealXyhg::Init]", m_IF2PackerV2, m_pESBMessge,
                            m_szFilePath);
}

int CDealXyhg::Utf8ToAnsi(const char* src, char* dst) {
  if (src == nullptr || dst == nullptr) {
    TVK_LOG(LOG_WARN, "[CDealXyhg::Utf8ToAnsi]入参为空！");
    return -1;
  }
  // The real capacities, so that no code page can write past them.
  return PlatformUtf8ToAnsi(src, dst, XYHG_TEXT_BUFFER, XYHG_WIDE_BUFFER) < 0
             ? -1
             : 0;
}

void CDealXyhg::Trim(const char* src, char* dst) {
  if (src == nullptr || dst == nullptr) {
    TVK_LOG(LOG_FAIL, "[CDealXyhg::Trim] 入参为空!");
    return;
  }
  const char* pBegin;
  size_t nLen;
  if (SpaceTrimmed(src, &pBegin, &nLen)) memcpy(dst, pBegin, nLen);
}

void CDealXyhg::TrimToField(const char* src, char* field, size_t nField) {
  const char* pBegin;
  size_t nLen;
  if (!SpaceTrimmed(src, &pBegin, &nLen)) return;
  nLen = GbkFitLength(pBegin, nLen, nField - 1);
  while (nLen > 0 && pBegin[nLen - 1] == ' ') --nLen;
  memcpy(field, pBegin, nLen);
}
