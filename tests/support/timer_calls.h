// Timer calls of a coordinator as tests compare them: each call's result and
// the records it sent, by function number and record identifier.
#ifndef TAVRINK_TESTS_SUPPORT_TIMER_CALLS_H_
#define TAVRINK_TESTS_SUPPORT_TIMER_CALLS_H_

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "coordinator/work_class.h"
#include "tests/support/fake_host.h"
#include "tests/support/sent_messages.h"

namespace tavrink_test {

// What one timer call gave: its result and the records it sent, each as
// function number and identifier ("10" for a member, "I0001" for an
// investor, "T001" for a trader).
struct Call {
  int iResult;
  std::vector<std::pair<int, std::string>> vecSent;  // function, RecordId
  bool operator==(const Call& o) const {
    return iResult == o.iResult && vecSent == o.vecSent;
  }
};

inline std::ostream& operator<<(std::ostream& os, const Call& c) {
  os << "{" << c.iResult;
  for (const auto& s : c.vecSent) os << ", " << s.first << ":" << s.second;
  return os << "}";
}

// One timer call of w, with what it sent (the record is cleared first).
inline Call Tick(CWORKCLASS& w) {
  Recorder::Sent().clear();
  Call call{w.WorkTimeCall(), {}};
  for (const auto& sent : Recorder::Sent()) {
    const korvex::DecodedMessage msg = DecodeSent(sent);
    call.vecSent.emplace_back(msg.iFunctionNo, RecordId(msg));
  }
  return call;
}

inline std::vector<Call> Ticks(CWORKCLASS& w, int n) {
  std::vector<Call> calls;
  for (int i = 0; i < n; ++i) calls.push_back(Tick(w));
  return calls;
}

}  // namespace tavrink_test

#endif  // TAVRINK_TESTS_SUPPORT_TIMER_CALLS_H_
