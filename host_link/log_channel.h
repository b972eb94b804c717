// The log channel: every log line of the module reaches the host through
// WriteLog, prefixed by "tavrink.dll...".
#ifndef TAVRINK_HOST_LINK_LOG_CHANNEL_H_
#define TAVRINK_HOST_LINK_LOG_CHANNEL_H_

#include <new>
#include <sstream>

#include "host_link/host_api.h"

// Hands "tavrink.dll..." + text to the stored log callback as (line, level,
// b). a and c are unused; every site passes 0, 3, 3. The prefixed line is
// built in a buffer of its own: the caller's text is never written. Without
// a stored callback, or without memory for the line, the line is dropped;
// so is a line whose callback throws. WriteLog never throws.
void WriteLog(const char* text, int level, int a, int b, int c);

// One log site: does nothing at all while g_iLogLevel is negative; otherwise
// streams the pieces (literals, texts, decimal integers) into one line and
// writes it at the given level. A line that cannot be built whole for lack
// of memory is dropped: a log site never throws, so that no exception
// leaves an export for the host. Usage:
//   TVK_LOG(8, "[CDealXyhg::Init]格式化" << m_szFilePath
//                                       << "文件失败,请检查!");
#define TVK_LOG(level, pieces)                                    \
  do {                                                            \
    if (g_iLogLevel >= 0) {                                       \
      try {                                                       \
        std::ostringstream tvkLogStream;                          \
        tvkLogStream << pieces;                                   \
        if (tvkLogStream)                                         \
          WriteLog(tvkLogStream.str().c_str(), (level), 0, 3, 3); \
      } catch (const std::bad_alloc&) {                           \
      }                                                           \
    }                                                             \
  } while (0)

// Log levels used by the module.
enum { LOG_NOTICE = 2, LOG_WARN = 4, LOG_FAIL = 8 };

#endif  // TAVRINK_HOST_LINK_LOG_CHANNEL_H_
