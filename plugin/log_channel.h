// The log channel: every log line of the module reaches the host through
// WriteLog, prefixed by "tavrink.dll...".
#ifndef TAVRINK_PLUGIN_LOG_CHANNEL_H_
#define TAVRINK_PLUGIN_LOG_CHANNEL_H_

#include <sstream>

#include "plugin/host_api.h"

// Hands "tavrink.dll..." + text to the stored log callback as (line, level,
// b). a and c are unused; every site passes 0, 3, 3. The prefixed line is
// built in a buffer of its own: the caller's text is never written. Without
// a stored callback the line is dropped.
void WriteLog(const char* text, int level, int a, int b, int c);

// One log site: does nothing at all while g_iLogLevel is negative; otherwise
// streams the pieces (literals, texts, decimal integers) into one line and
// writes it at the given level. Usage:
//   TVK_LOG(8, "[CDealXyhg::Init]格式化" << m_szFilePath << "文件失败,请检查!");
#define TVK_LOG(level, pieces)                                \
  do {                                                        \
    if (g_iLogLevel >= 0) {                                   \
      std::ostringstream tvkLogStream;                        \
      tvkLogStream << pieces;                                 \
      WriteLog(tvkLogStream.str().c_str(), (level), 0, 3, 3); \
    }                                                         \
  } while (0)

// Log levels used by the module.
enum { LOG_NOTICE = 2, LOG_WARN = 4, LOG_FAIL = 8 };

#endif  // TAVRINK_PLUGIN_LOG_CHANNEL_H_
