// A roster feed (investors or traders): loads its tab-separated file once a
// day and sends one line per timer step.
#ifndef TAVRINK_ROSTER_FEED_DEAL_JYXX_H_
#define TAVRINK_ROSTER_FEED_DEAL_JYXX_H_

#include <string>
#include <vector>

#include "common/messaging.h"
#include "plugin/host_api.h"
#include "roster_feed/bond_roster_info.h"

class CDealJyxx {
 public:
  // pKey is the configuration key of the file; one that contains
  // "investor" makes an investor feed, any other a trader feed.
  CDealJyxx(IHostConfig* pConfig, const char* pKey);
  virtual ~CDealJyxx();

  // 0 ready (also without a path); -1 no packer, -2 no bus message, -3 date
  // templates not resolved, -4 no such file.
  int Init();
  // 0 loaded, -2 file not opened, -3 no path configured.
  int LoadFromFile();
  // One timer step: 0 when a line was taken, 1 when none is left.
  int SendStep();
  void SendInfo();
  std::string GetPart(std::string strLine, const char* pSep, int n);
  void Trim(const char* pSrc, char* pDst);

 private:
  CDealJyxx(const CDealJyxx&) = delete;
  CDealJyxx& operator=(const CDealJyxx&) = delete;

  char m_szFilePath[1024];
  BondInvestorInfo m_stInvestor;
  BondTraderInfo m_stTrader;
  int m_nLineCount;
  int m_nSendPos;
  std::vector<std::string> m_vecLines;
  IF2PackerV2* m_IF2PackerV2;
  ESBMessage* m_pESBMessge;
  std::string m_strPart[5];
  int m_nColumnCount;
  IHostConfig* m_pConfig;
};

#endif  // TAVRINK_ROSTER_FEED_DEAL_JYXX_H_
