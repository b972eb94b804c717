// A roster feed's life: construction (its path and its kind from the key),
// set-up, destruction.
#include <cstring>

#include "common/feed_setup.h"
#include "host_link/wire.h"
#include "roster_feed/deal_jyxx.h"
#include "roster_feed/roster_layout.h"

// Construction leaves the feed idle: the key picks both the configured path and the column count,
// and the messaging pointers stay null until Init passes them to SetUpFeedMessaging. The
// destructor frees both line stores and hands the same two pointers to ReleaseFeedMessaging.
CDealJyxx::CDealJyxx(IHostConfig* pConfig, const char* pKey)
    : m_nLineCount(0),
      m_nSendPos(0),
      m_IF2PackerV2(nullptr),
      m_pESBMessge(nullptr),
      m_nColumnCount(RosterLayoutForKey(pKey).nColumns),
      m_pConfig(nullptr),
      m_stSeenStamp{0, 0},
      m_nSeenAt(0),
      m_bSeenDiffers(false),
      m_bStamped(false),
      m_bLastLineHeld(false) {
  // The zeros end the path: the copy below takes at most one byte less than the array and adds no
  // terminator.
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
  m_vecSpare.Clear();
  m_nLineCount = 0;
  ReleaseFeedMessaging(m_IF2PackerV2, m_pESBMessge);
}

int CDealJyxx::Init() {
  return SetUpFeedMessaging("[DealJyxx::Init]", m_IF2PackerV2, m_pESBMessge,
                            m_szFilePath);
}
