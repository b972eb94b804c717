// The ten exports. Each runs inside one host call, on the host's thread, and
// through the boundary (plugin/export_boundary.h): no exception reaches the
// host, and one that is caught answers as a failure of that call.
#include "host_link/host_api.h"
#include "host_link/log_channel.h"
#include "host_link/module_state.h"
#include "plugin/export_boundary.h"
#include "plugin/properties.h"
#include "plugin/work_class_instance.h"

CWORKCLASS g_WorkClass;

extern "C" {

int TAVRINK_CALL InitHQScan(int, int, int, IHostConfig* pConfig) {
  return ExportCall("InitHQScan", -1, [pConfig] {
    TVK_LOG(LOG_NOTICE, "初始化开始!");
    if (pConfig == nullptr) return -1;
    g_WorkClass.InitWork(pConfig);
    TVK_LOG(LOG_NOTICE, "初始化完成!");
    return 0;
  });
}

void TAVRINK_CALL ReleaseHQScan(void) {
  ExportCallVoid("ReleaseHQScan", [] {
    g_WorkClass.ReleaseWork();
    TVK_LOG(LOG_NOTICE, "释放资源退出完闭!");
  });
}

// The exports that do nothing answer their constant also as a failure.
int TAVRINK_CALL StartScan(int, int, int, int) {
  return ExportCall("StartScan", 0, [] { return 0; });
}

void TAVRINK_CALL StopScan(void) {
  ExportCallVoid("StopScan", [] {});
}

int TAVRINK_CALL CallbackRegister(int type, void* callback) {
  return ExportCall("CallbackRegister", -1, [type, callback] {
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
  });
}

int TAVRINK_CALL DemandStock(int, int, int, int) {
  return ExportCall("DemandStock", 0, [] { return 0; });
}

int TAVRINK_CALL RealCall(void) {
  return ExportCall("RealCall", 1, [] { return 1; });
}

// A failed cycle answers 1, as a cycle that has nothing to send (market not
// selected, pass complete): the host waits for its next tick. 0 says that
// records remain, which asks for the next call soon; a cause that throws at
// every call would then keep the host's timer thread busy for nothing.
int TAVRINK_CALL TimeCall(int) {
  return ExportCall("TimeCall", 1, [] { return g_WorkClass.WorkTimeCall(); });
}

int TAVRINK_CALL GetNewProperty(char* marketName, char* moduleName,
                                char* version, char* fourth, char* untouched,
                                char* marketCode, char* fileTable) {
  return ExportCall("GetNewProperty", -1, [=] {
    return FillProperties(marketName, moduleName, version, fourth, untouched,
                          marketCode, fileTable);
  });
}

int TAVRINK_CALL SpecialDeal(int) {
  return ExportCall("SpecialDeal", 0, [] { return 0; });
}

}  // extern "C"
