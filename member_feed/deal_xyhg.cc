// PLACEHOLDER until the member feed lands: compiles the coordinator only.
#include "member_feed/deal_xyhg.h"

#include <cstring>

bool MemberKeyLess::operator()(const std::string& a,
                               const std::string& b) const {
  return a < b;
}
CDealXyhg::CDealXyhg(IHostConfig* pConfig)
    : m_IF2PackerV2(nullptr), m_pESBMessge(nullptr), m_nSendPos(1),
      m_pConfig(pConfig) {
  memset(m_szFilePath, 0, sizeof(m_szFilePath));
}
CDealXyhg::~CDealXyhg() {}
int CDealXyhg::Init() { return 0; }
int CDealXyhg::PrepareXyhgLend() { return -1; }
int CDealXyhg::DealTimeCall() { return 1; }
