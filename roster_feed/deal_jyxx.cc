// PLACEHOLDER until the roster feed lands: compiles the coordinator only.
#include "roster_feed/deal_jyxx.h"

#include <cstring>

CDealJyxx::CDealJyxx(IHostConfig* pConfig, const char*)
    : m_nLineCount(0), m_nSendPos(0), m_IF2PackerV2(nullptr),
      m_pESBMessge(nullptr), m_nColumnCount(3), m_pConfig(pConfig) {
  memset(m_szFilePath, 0, sizeof(m_szFilePath));
}
CDealJyxx::~CDealJyxx() {}
int CDealJyxx::Init() { return 0; }
int CDealJyxx::LoadFromFile() { return -2; }
int CDealJyxx::SendStep() { return 1; }
