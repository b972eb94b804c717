// The module's whole binary interface to its host: the configuration object
// the host hands over, the two callbacks it registers, the log level it
// exports, and the ten functions the module exports.
//
// A host includes this header and nothing else of the module. Every argument
// and result is a 32-bit value on the target; unused arguments are int.
#ifndef TAVRINK_HOST_LINK_HOST_API_H_
#define TAVRINK_HOST_LINK_HOST_API_H_

#include "platform/callconv.h"

// The host's configuration object (fourth argument of InitHQScan). Exactly
// two virtual slots, in this order, and nothing else.
class IHostConfig {
 public:
  // The value of key in section, or defaultValue when the key is absent.
  // The string belongs to the host; a null result counts as empty.
  virtual const char* TAVRINK_METHOD GetConfigString(
      const char* section, const char* key, const char* defaultValue) = 0;
  // The integer value of key in section, or defaultValue when absent.
  virtual int TAVRINK_METHOD GetConfigInt(const char* section, const char* key,
                                          int defaultValue) = 0;

 protected:
  ~IHostConfig() = default;
};

// Callback types registered with CallbackRegister.
enum { CALLBACK_TYPE_SEND = 1, CALLBACK_TYPE_LOG = 2 };

// Type 1: carries a serialised bus message; called as (buffer, length, 0, 0,
// 1). The buffer is valid only during the call. The result is ignored.
typedef int(TAVRINK_CALL* PFN_SEND_CALLBACK)(const char* buffer, int length,
                                             int, int, int);
// Type 2: carries one GBK log line; called as (text, level, 3). Levels are
// 2 (notices), 4 (conditions to look at) and 8 (failures). The text is
// valid only during the call. The result is ignored.
typedef int(TAVRINK_CALL* PFN_LOG_CALLBACK)(const char* text, int level, int);

// The host's log library exports the log level; while it is negative the
// module logs nothing at all.
extern "C" OS_LOG_API int g_iLogLevel;

// Byte layout of the file table filled by GetNewProperty: entries of
// PROPERTY_FILE_ENTRY_SIZE bytes, three of them written.
enum {
  PROPERTY_MARKET_CODE_SIZE = 100,
  PROPERTY_FILE_ENTRY_SIZE = 3172,
  PROPERTY_KEY_OFFSET = 0,
  PROPERTY_KEY_EXTENT = 100,
  PROPERTY_KEY_WRITTEN = 17,
  PROPERTY_DESC_OFFSET = 100,
  PROPERTY_DESC_EXTENT = 1024,
  PROPERTY_DESC_WRITTEN = 100,
  PROPERTY_NAME_OFFSET = 1124,
  PROPERTY_NAME_EXTENT = 2048,
  PROPERTY_NAME_WRITTEN = 100,
  PROPERTY_FILE_COUNT = 3
};

// The ten exports by name, in the order declared below: the one list that
// the host program resolves and the tests check the linkers' export files
// (plugin/tavrink.def, plugin/tavrink.map) against. X(name) per export.
#define TAVRINK_EXPORT_LIST(X) \
  X(InitHQScan)                \
  X(ReleaseHQScan)             \
  X(StartScan)                 \
  X(StopScan)                  \
  X(CallbackRegister)          \
  X(DemandStock)               \
  X(RealCall)                  \
  X(TimeCall)                  \
  X(GetNewProperty)            \
  X(SpecialDeal)

extern "C" {
// Sets the module up with the host's configuration: -1 when pConfig is
// null, else 0.
TAVRINK_EXPORT int TAVRINK_CALL InitHQScan(int, int, int, IHostConfig* pConfig);
// Deletes the feeds.
TAVRINK_EXPORT void TAVRINK_CALL ReleaseHQScan(void);
// Does nothing; 0.
TAVRINK_EXPORT int TAVRINK_CALL StartScan(int, int, int, int);
// Does nothing.
TAVRINK_EXPORT void TAVRINK_CALL StopScan(void);
// Stores a callback: type 1 send, type 2 log; 0, or -1 for another type.
TAVRINK_EXPORT int TAVRINK_CALL CallbackRegister(int type, void* callback);
// Does nothing; 0.
TAVRINK_EXPORT int TAVRINK_CALL DemandStock(int, int, int, int);
// Does nothing; 1.
TAVRINK_EXPORT int TAVRINK_CALL RealCall(void);
// One timer cycle: 1 when the market is disabled or a pass is complete,
// otherwise the step result of the feed that has the turn.
TAVRINK_EXPORT int TAVRINK_CALL TimeCall(int);
// Fills the properties and the file table; -1 (nothing written) when any
// pointer is null, else 0.
TAVRINK_EXPORT int TAVRINK_CALL GetNewProperty(char* marketName,
                                               char* moduleName, char* version,
                                               char* fourth, char* untouched,
                                               char* marketCode,
                                               char* fileTable);
// Does nothing; 0.
TAVRINK_EXPORT int TAVRINK_CALL SpecialDeal(int);
}

#endif  // TAVRINK_HOST_LINK_HOST_API_H_
