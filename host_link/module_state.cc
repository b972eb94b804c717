/*
 * Stores the host's two callbacks and turns the outcome of a send into a status code.
 */
#include "host_link/module_state.h"

PFN_SEND_CALLBACK SendCallback = nullptr;
PFN_LOG_CALLBACK LogCallback = nullptr;

int SendToHost(const void* buffer, int length) {
  if (SendCallback == nullptr) return SEND_NO_CALLBACK;
  try {
    SendCallback(static_cast<const char*>(buffer), length, 0, 0, 1);
  } catch (...) {
    return SEND_CALLBACK_THREW;
  }
  // Zero means only that the callback returned without throwing.
  return 0;
}
