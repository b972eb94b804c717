// Module-level state besides the coordinator: the two host callbacks.
// Zero when the module is loaded; unguarded, since the host calls the exports
// one at a time.
#ifndef TAVRINK_HOST_LINK_MODULE_STATE_H_
#define TAVRINK_HOST_LINK_MODULE_STATE_H_

#include "host_link/host_api.h"

extern PFN_SEND_CALLBACK SendCallback;
extern PFN_LOG_CALLBACK LogCallback;

// Hands one serialised message to the host: SendCallback(buffer, length, 0,
// 0, 1). Returns 0 when it was handed over, SEND_NO_CALLBACK (and calls
// nothing) when no send callback is stored, SEND_CALLBACK_THREW when the
// callback threw: the exception ends there, and the record counts as not
// sent, so that a callback that throws at every call cannot hold the pass
// on one record.
int SendToHost(const void* buffer, int length);
enum { SEND_NO_CALLBACK = -3, SEND_CALLBACK_THREW = -4 };

#endif  // TAVRINK_HOST_LINK_MODULE_STATE_H_
