#include "coordinator/work_class.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "host_link/log_channel.h"
#include "host_link/wire.h"

int g_iSendStage = STAGE_MODULE_LOADED;

namespace {

bool IsEven(int i) { return i % 2 == 0; }

bool IsEmpty(const char* p) { return p == nullptr || p[0] == 0; }

// Log texts of one feed's set-up.
struct FeedTexts {
  const char* pNotice;      // path not configured, level 2
  const char* pCreateFail;  // allocation failed, level 8
  const char* pInitFail;    // Init failed, level 8, followed by the code
};

// Sets up one feed when its path is configured; pFeed is null on entry.
template <typename Feed, typename Make>
void SetUpFeed(IHostConfig* pConfig, const char* pKey, const FeedTexts& texts,
               Make make, Feed*& pFeed) {
  if (IsEmpty(pConfig->GetConfigString(kFileSection, pKey, ""))) {
    TVK_LOG(LOG_NOTICE, texts.pNotice);
    return;
  }
  pFeed = make();
  if (pFeed == nullptr) {
    TVK_LOG(LOG_FAIL, texts.pCreateFail);
    return;
  }
  const int iRet = pFeed->Init();
  if (iRet != 0) TVK_LOG(LOG_FAIL, texts.pInitFail << iRet << ".");
}

}  // namespace

CWORKCLASS::CWORKCLASS()
    : m_pXyhg(nullptr),
      m_pInvestor(nullptr),
      m_pTrader(nullptr),
      m_iXyhgFlag(FEED_NOT_LOADED),
      m_iInvestorFlag(FEED_NOT_LOADED),
      m_iTraderFlag(FEED_NOT_LOADED),
      m_pConfig(nullptr) {
  memset(&m_stNow, 0, sizeof(m_stNow));
  memset(m_szToday, 0, sizeof(m_szToday));
  memset(m_szCycleDate, 0, sizeof(m_szCycleDate));
  memset(m_szLoadedDate, 0, sizeof(m_szLoadedDate));
}

CWORKCLASS::~CWORKCLASS() {
  m_iXyhgFlag = m_iInvestorFlag = m_iTraderFlag = FEED_NOT_LOADED;
  memset(m_szLoadedDate, 0, sizeof(m_szLoadedDate));
  DeleteFeeds();
}

void CWORKCLASS::DeleteFeeds() {
  delete m_pXyhg;
  m_pXyhg = nullptr;
  delete m_pInvestor;
  m_pInvestor = nullptr;
  delete m_pTrader;
  m_pTrader = nullptr;
}

void CWORKCLASS::WriteDate(char* pDate) {
  // Years beyond four digits cannot come from the clock; the bound keeps
  // the 9-byte field safe regardless.
  snprintf(pDate, 9, "%04d%02d%02d", m_stNow.wYear % 10000,
           m_stNow.wMonth % 100, m_stNow.wDay % 100);
}

int CWORKCLASS::InitWork(IHostConfig* pConfig) {
  if (pConfig == nullptr) {
    TVK_LOG(LOG_FAIL, "[CWORKCLASS::InitWork] pConfig指针为NULL!");
    return -1;
  }
  m_pConfig = pConfig;
  // Every feed of an earlier set-up goes, configured again or not: it is
  // bound to the earlier configuration object, which the host may have
  // freed. The new feeds load at the next timer call, also on the same day.
  // Deleting first also means that a host call throwing in the middle of
  // the set-up leaves no pointer to a deleted feed.
  m_iXyhgFlag = m_iInvestorFlag = m_iTraderFlag = FEED_NOT_LOADED;
  memset(m_szLoadedDate, 0, sizeof(m_szLoadedDate));
  DeleteFeeds();
  SetUpFeed(
      pConfig, kMemberFileKey,
      {"市场交易商文件路径信息配置为空，请检查!",
       "[CWORKCLASS::InitWork] 交易商对象创建失败!",
       "[CDealXyhg::Init] 交易商初始化失败,返回码"},
      [pConfig] { return new (std::nothrow) CDealXyhg(pConfig); }, m_pXyhg);
  SetUpFeed(
      pConfig, kInvestorFileKey,
      {"市场交易主体文件路径信息配置为空，请检查!",
       "[CWORKCLASS::InitWork] 交易主体对象创建失败!",
       "[CDealJyxx::Init] 交易主体初始化失败,返回码"},
      [pConfig] {
        return new (std::nothrow) CDealJyxx(pConfig, kInvestorFileKey);
      },
      m_pInvestor);
  SetUpFeed(
      pConfig, kTraderFileKey,
      {"市场交易员文件路径信息配置为空，请检查!",
       "[CWORKCLASS::InitWork] 交易员对象创建失败!",
       "[CDealJyxx::Init] 交易员初始化失败,返回码"},
      [pConfig] {
        return new (std::nothrow) CDealJyxx(pConfig, kTraderFileKey);
      },
      m_pTrader);

  PlatformGetLocalTime(&m_stNow);
  WriteDate(m_szCycleDate);
  return 0;
}

void CWORKCLASS::UpdateToday() {
  PlatformGetLocalTime(&m_stNow);
  WriteDate(m_szToday);
}

void CWORKCLASS::PrepareDayData() {
  UpdateToday();
  if (strncmp(m_szToday, m_szLoadedDate, 8) == 0) return;
  if (strncmp(m_szToday, m_szCycleDate, 8) != 0) {
    m_iXyhgFlag = m_iInvestorFlag = m_iTraderFlag = FEED_NOT_LOADED;
    memset(m_szCycleDate, 0, sizeof(m_szCycleDate));
    memcpy(m_szCycleDate, m_szToday, 8);
  }
  if (m_iInvestorFlag == FEED_NOT_LOADED && m_pInvestor != nullptr &&
      m_pInvestor->LoadFromFile() == 0)
    m_iInvestorFlag = FEED_LOADED;
  if (m_iTraderFlag == FEED_NOT_LOADED && m_pTrader != nullptr &&
      m_pTrader->LoadFromFile() == 0)
    m_iTraderFlag = FEED_LOADED;
  if (m_iXyhgFlag == FEED_NOT_LOADED && m_pXyhg != nullptr &&
      m_pXyhg->PrepareXyhgLend() == 0)
    m_iXyhgFlag = FEED_LOADED;
  if (m_iXyhgFlag != FEED_NOT_LOADED && m_iInvestorFlag != FEED_NOT_LOADED &&
      m_iTraderFlag != FEED_NOT_LOADED)
    memcpy(m_szLoadedDate, m_szToday, 8);
}

int CWORKCLASS::WorkTimeCall() {
  if (m_pConfig != nullptr &&
      m_pConfig->GetConfigInt(kEnableSection, kEnableKey, 0) == 0) {
    TVK_LOG(LOG_WARN, "债券抵押市场未勾选，债券抵押文件信息将不转入后台!");
    return 1;
  }
  PrepareDayData();

  if (m_pXyhg != nullptr && m_iXyhgFlag == FEED_LOADED &&
      IsEven(g_iSendStage)) {
    const int iRet = m_pXyhg->DealTimeCall();
    if (iRet != 1) return iRet;
    m_iXyhgFlag = FEED_THROUGH;
    g_iSendStage = STAGE_MEMBERS_THROUGH;
  }
  if (m_pInvestor != nullptr && m_iInvestorFlag == FEED_LOADED &&
      (g_iSendStage == STAGE_MEMBERS_THROUGH || IsEven(g_iSendStage))) {
    const int iRet = m_pInvestor->SendStep();
    if (iRet != 1) return iRet;
    m_iInvestorFlag = FEED_THROUGH;
    g_iSendStage = STAGE_INVESTORS_THROUGH;
  }
  if (m_pTrader != nullptr && m_iTraderFlag == FEED_LOADED &&
      (g_iSendStage == STAGE_INVESTORS_THROUGH ||
       g_iSendStage == STAGE_MEMBERS_THROUGH || IsEven(g_iSendStage))) {
    const int iRet = m_pTrader->SendStep();
    if (iRet != 1) return iRet;
    m_iTraderFlag = FEED_THROUGH;
  }

  if (m_iXyhgFlag == FEED_THROUGH) m_iXyhgFlag = FEED_LOADED;
  if (m_iInvestorFlag == FEED_THROUGH) m_iInvestorFlag = FEED_LOADED;
  if (m_iTraderFlag == FEED_THROUGH) m_iTraderFlag = FEED_LOADED;
  g_iSendStage = STAGE_PASS_COMPLETE;
  return 1;
}

void CWORKCLASS::ReleaseWork() {
  memset(m_szLoadedDate, 0, sizeof(m_szLoadedDate));
  // The next set-up's feeds must load at its first timer call, also on the
  // same day; states kept from the deleted feeds would bar that.
  m_iXyhgFlag = m_iInvestorFlag = m_iTraderFlag = FEED_NOT_LOADED;
  DeleteFeeds();
}
