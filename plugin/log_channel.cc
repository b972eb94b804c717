/*
 * Passes LogCallback a pointer into a local string, so the text dies on return.
 */
#include "plugin/log_channel.h"

#include <string>

#include "plugin/module_state.h"

void WriteLog(const char* text, int level, int /*a*/, int b, int /*c*/) {
  if (LogCallback == nullptr || text == nullptr) return;
  std::string strLine("tavrink.dll...");
  strLine += text;
  LogCallback(strLine.c_str(), level, b);
}
