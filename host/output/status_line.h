// The live status line of a run, on standard error when it is a terminal:
// redrawn in place at most ten times a second, and wiped before any other
// line is written so that log lines and records never mix with it.
#ifndef TAVRINK_HOST_OUTPUT_STATUS_LINE_H_
#define TAVRINK_HOST_OUTPUT_STATUS_LINE_H_

#include <chrono>
#include <ostream>
#include <string>

class CStatusLine {
 public:
  CStatusLine(std::ostream& err, bool bEnabled)
      : m_err(err), m_bEnabled(bEnabled) {}
  // Shows strText unless the last drawing is more recent than 100 ms.
  void Show(const std::string& strText);
  // True when Show would draw now: a caller with a dear text makes it only
  // then (a run calls the timer hundreds of thousands of times a second).
  bool Due() const;
  // Wipes the line if one is shown; call before writing anything else to
  // the terminal.
  void Clear();

 private:
  std::ostream& m_err;
  bool m_bEnabled;
  bool m_bShown = false;
  std::chrono::steady_clock::time_point m_tLast;
};

#endif  // TAVRINK_HOST_OUTPUT_STATUS_LINE_H_
