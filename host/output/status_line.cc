#include "host/output/status_line.h"

namespace {
// Carriage return, then erase to the end of the line (ANSI, also understood
// by current Windows consoles).
const char kWipe[] = "\r\x1b[K";
}  // namespace

void CStatusLine::Show(const std::string& strText) {
  if (!m_bEnabled) return;
  const auto tNow = std::chrono::steady_clock::now();
  if (m_bShown && tNow - m_tLast < std::chrono::milliseconds(100)) return;
  m_err << kWipe << strText << std::flush;
  m_bShown = true;
  m_tLast = tNow;
}

void CStatusLine::Clear() {
  if (!m_bShown) return;
  m_err << kWipe << std::flush;
  m_bShown = false;
}
