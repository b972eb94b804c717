#include "host/output/status_line.h"

namespace {
// Carriage return, then erase to the end of the line (ANSI, also understood
// by current Windows consoles).
const char kWipe[] = "\r\x1b[K";
}  // namespace

bool CStatusLine::Due() const {
  return m_bEnabled &&
         (!m_bShown || std::chrono::steady_clock::now() - m_tLast >=
                           std::chrono::milliseconds(100));
}

void CStatusLine::Show(const std::string& strText) {
  if (!Due()) return;
  m_err << kWipe << strText << std::flush;
  m_bShown = true;
  m_tLast = std::chrono::steady_clock::now();
}

void CStatusLine::Clear() {
  if (!m_bShown) return;
  m_err << kWipe << std::flush;
  m_bShown = false;
}
