// Controls of the stand-in messaging library for tests: faults to inject
// and a count of live objects. Not part of the real library's interface.
#ifndef TAVRINK_STAND_INS_KORVEX_KORVEX_CONTROL_H_
#define TAVRINK_STAND_INS_KORVEX_KORVEX_CONTROL_H_

#include "platform/callconv.h"

enum KorvexFault {
  KORVEX_FAULT_NONE = 0,
  KORVEX_FAULT_NO_PACKER = 1,          // NewPacker returns null
  KORVEX_FAULT_NO_MESSAGE = 2,         // NewESBMessage returns null
  KORVEX_FAULT_PACK_SIZE_ZERO = 3,     // GetPackSize returns 0
  KORVEX_FAULT_PACK_NO_BUFFER = 4,     // GetPackBuf returns null
  KORVEX_FAULT_MESSAGE_LEN_ZERO = 5,   // GetESBBuffer reports length 0
  KORVEX_FAULT_MESSAGE_NO_BUFFER = 6,  // GetESBBuffer returns null
  KORVEX_FAULT_NO_FIELD = 7            // GetFieldByTag returns null
};

// Results of the stand-in's operations (the interfaces' int results).
enum KorvexResult {
  KORVEX_OK = 0,
  KORVEX_ERR_ORDER = -1,     // out of order: no pack open, values already
                             // begun, message not begun, release at count 0
  KORVEX_ERR_ARGUMENT = -2,  // null or out-of-range argument
  KORVEX_ERR_NO_FIELD = -3,  // a value for which no field is declared
  KORVEX_ERR_LIMIT = -4      // out of memory, or beyond the format's limits
};

extern "C" {
// Sets the one fault in force (KORVEX_FAULT_NONE clears it). Applies to
// every object, existing and new, from the next call on.
KORVEX_API void TAVRINK_CALL KorvexSetFault(int iFault);
// Packers and messages created and not yet freed.
KORVEX_API int TAVRINK_CALL KorvexLiveObjects(void);
}

#endif  // TAVRINK_STAND_INS_KORVEX_KORVEX_CONTROL_H_
