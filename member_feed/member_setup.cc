// The member feed's life: construction, set-up, destruction.
#include <cstring>

#include "common/feed_setup.h"
#include "host_link/wire.h"
#include "member_feed/deal_xyhg.h"

CDealXyhg::CDealXyhg(IHostConfig* pConfig)
    : m_IF2PackerV2(nullptr),
      m_pESBMessge(nullptr),
      m_itSend(nullptr),
      m_nSendPos(1),
      m_pConfig(pConfig) {
  memset(m_szFilePath, 0, sizeof(m_szFilePath));
  if (m_pConfig == nullptr) return;
  const char* pPath =
      m_pConfig->GetConfigString(kFileSection, kMemberFileKey, "");
  // At most one byte less than the buffer is copied, so the last zero from the memset still ends a
  // path that had to be cut.
  if (pPath != nullptr) strncpy(m_szFilePath, pPath, sizeof(m_szFilePath) - 1);
}

CDealXyhg::~CDealXyhg() {
  ReleaseFeedMessaging(m_IF2PackerV2, m_pESBMessge);
  ClearMembers();
}

void CDealXyhg::ClearMembers() {
  m_MemberRecords.Clear();
  // The old iterator pointed into the records just cleared; position 1 makes the next DealTimeCall
  // take Begin() afresh.
  m_itSend = m_MemberRecords.End();
  m_nSendPos = 1;
}

int CDealXyhg::Init() {
  return SetUpFeedMessaging("[CDealXyhg::Init]", m_IF2PackerV2, m_pESBMessge,
                            m_szFilePath);
}
