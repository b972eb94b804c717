#include "host_link/log_channel.h"

#include <new>
#include <string>

#include "host_link/module_state.h"

void WriteLog(const char* text, int level, int /*a*/, int b, int /*c*/) {
  if (LogCallback == nullptr || text == nullptr) return;
  std::string strLine;
  try {
    strLine = "tavrink.dll...";
    strLine += text;
  } catch (const std::bad_alloc&) {
    return;
  }
  // A log callback that throws loses its line; the call that logged goes
  // on, so that log sites never throw.
  try {
    LogCallback(strLine.c_str(), level, b);
  } catch (...) {
  }
}
