// The member feed: loads the member XML file once a day into records held in
// identifier order, and sends one record per timer step.
#ifndef TAVRINK_MEMBER_FEED_DEAL_XYHG_H_
#define TAVRINK_MEMBER_FEED_DEAL_XYHG_H_

#include <cstdint>
#include <map>
#include <string>

#include "common/messaging.h"
#include "member_feed/bond_member_info.h"
#include "plugin/host_api.h"

// Orders member identifiers byte-wise as unsigned bytes; a key that is a
// prefix of another comes first.
struct MemberKeyLess {
  bool operator()(const std::string& a, const std::string& b) const;
};

class CDealXyhg {
 public:
  explicit CDealXyhg(IHostConfig* pConfig);
  virtual ~CDealXyhg();

  // 0 ready; -1 no packer, -2 no bus message, -3 date template not
  // resolved, -4 no file at the path.
  int Init();
  // Replaces the loaded members by the member file's: 0, or -1.
  int PrepareXyhgLend();
  // One timer step: 0 while records of the pass remain, 1 when through.
  int DealTimeCall();
  // 0 when the dates agree (or no path), 1 when they differ.
  int CheckInitDate();
  void PackJysInfo();
  int SendJysInfo();
  int Utf8ToAnsi(const char* src, char* dst);
  void Trim(const char* src, char* dst);

 private:
  CDealXyhg(const CDealXyhg&) = delete;
  CDealXyhg& operator=(const CDealXyhg&) = delete;
  void ClearMembers();

  typedef std::map<std::string, BondMemberInfo*, MemberKeyLess> MemberMap;

  char m_szFilePath[1024];
  IF2PackerV2* m_IF2PackerV2;
  ESBMessage* m_pESBMessge;
  MemberMap m_mapMember;
  MemberMap::iterator m_itSend;
  uint32_t m_nSendPos;
  IHostConfig* m_pConfig;
};

#endif  // TAVRINK_MEMBER_FEED_DEAL_XYHG_H_
