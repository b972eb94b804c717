// The feed coordinator: owns the three feeds, keeps the daily cycle and
// decides on each timer call which feed may send.
#ifndef TAVRINK_COORDINATOR_WORK_CLASS_H_
#define TAVRINK_COORDINATOR_WORK_CLASS_H_

#include "host_link/host_api.h"
#include "member_feed/deal_xyhg.h"
#include "platform/platform.h"
#include "roster_feed/deal_jyxx.h"

// State of one feed for the day in m_szCycleDate.
enum {
  FEED_NOT_LOADED = 0,  // not loaded for the cycle day
  FEED_LOADED = 1,      // loaded; sending in the pass or waiting its turn
  FEED_THROUGH = 2      // has finished the current pass
};

// The stage counter's values. Only the timer cycle changes it; nothing
// resets it. Admission: members when even; investors when
// STAGE_MEMBERS_THROUGH or even; traders when STAGE_INVESTORS_THROUGH,
// STAGE_MEMBERS_THROUGH or even.
enum {
  STAGE_MODULE_LOADED = 0,
  STAGE_PASS_COMPLETE = 2,
  STAGE_MEMBERS_THROUGH = 3,
  STAGE_INVESTORS_THROUGH = 5
};
extern int g_iSendStage;

class CWORKCLASS {
 public:
  CWORKCLASS();
  virtual ~CWORKCLASS();

  // Deletes every feed of an earlier set-up, then reads the configured
  // paths and creates and sets up one feed per configured file; 0, or -1
  // (nothing changed) when pConfig is null.
  int InitWork(IHostConfig* pConfig);
  // One timer cycle: 1 when the market is disabled or the pass is
  // complete, otherwise the result of the feed step that ended the call.
  // An exception (from a host call inside a step, say) ends the cycle where
  // it stands: the step that threw has moved no state and is made again at
  // the next call.
  int WorkTimeCall();
  // Deletes the feeds.
  void ReleaseWork();
  // The daily refresh: loads every feed not yet loaded for today.
  void PrepareDayData();
  void UpdateToday();

 private:
  CWORKCLASS(const CWORKCLASS&) = delete;
  CWORKCLASS& operator=(const CWORKCLASS&) = delete;
  void WriteDate(char* pDate);
  void DeleteFeeds();

  CDealXyhg* m_pXyhg;
  CDealJyxx* m_pInvestor;
  CDealJyxx* m_pTrader;
  int m_iXyhgFlag;
  int m_iInvestorFlag;
  int m_iTraderFlag;
  PlatformTime m_stNow;
  char m_szToday[9];
  char m_szCycleDate[9];
  char m_szLoadedDate[9];
  IHostConfig* m_pConfig;

  friend class CWorkClassProbe;  // fault tests tell which feeds it holds
};

#endif  // TAVRINK_COORDINATOR_WORK_CLASS_H_
