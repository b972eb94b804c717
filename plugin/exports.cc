// The ten exports. Each runs inside one host call, on the host's thread.
#include "coordinator/work_class.h"
#include "plugin/host_api.h"
#include "plugin/log_channel.h"
#include "plugin/module_state.h"
#include "plugin/properties.h"

CWORKCLASS g_WorkClass;

extern "C" {

int TAVRINK_CALL InitHQScan(int, int, int, IHostConfig* pConfig) {
  TVK_LOG(LOG_NOTICE, "初始化开始!");
  if (pConfig == nullptr) return -1;
  g_WorkClass.InitWork(pConfig);
  TVK_LOG(LOG_NOTICE, "初始化完成!");
  return 0;
}

void TAVRINK_CALL ReleaseHQScan(void) {
  g_WorkClass.ReleaseWork();
  TVK_LOG(LOG_NOTICE, "释放资源退出完闭!");
}

int TAVRINK_CALL StartScan(int, int, int, int) { return 0; }

void TAVRINK_CALL StopScan(void) {}

int TAVRINK_CALL CallbackRegister(int type, void* callback) {
  switch (type) {
    case CALLBACK_TYPE_SEND:
      SendCallback = reinterpret_cast<PFN_SEND_CALLBACK>(callback);
      return 0;
    case CALLBACK_TYPE_LOG:
      LogCallback = reinterpret_cast<PFN_LOG_CALLBACK>(callback);
      return 0;
    default:
      return -1;
  }
}

int TAVRINK_CALL DemandStock(int, int, int, int) { return 0; }

int TAVRINK_CALL RealCall(void) { return 1; }

int TAVRINK_CALL TimeCall(int) { return g_WorkClass.WorkTimeCall(); }

int TAVRINK_CALL GetNewProperty(char* marketName, char* moduleName,
                                char* version, char* fourth, char* untouched,
                                char* marketCode, char* fileTable) {
  return FillProperties(marketName, moduleName, version, fourth, untouched,
                        marketCode, fileTable);
}

int TAVRINK_CALL SpecialDeal(int) { return 0; }

}  // extern "C"
