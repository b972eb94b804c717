// Timer calls as tests compare them: each call's result and the records it
// sent, by function number and record identifier, and the log lines written
// meanwhile, by level and text.
#ifndef TAVRINK_TESTS_SUPPORT_TIMER_CALLS_H_
#define TAVRINK_TESTS_SUPPORT_TIMER_CALLS_H_

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "coordinator/work_class.h"
#include "host_link/wire.h"
#include "tests/support/fake_host.h"

namespace tavrink_test {

const int kMemberFn = MEMBER_FUNCTION_NO;
const int kInvestorFn = INVESTOR_FUNCTION_NO;
const int kTraderFn = TRADER_FUNCTION_NO;

// One sent record: its function number and its identifier ("10" for a
// member, "I0001" for an investor, "T001" for a trader; "<no field>" for a
// pack without one).
typedef std::pair<int, std::string> Record;

// One log line: level and text without the "tavrink.dll..." prefix.
typedef std::pair<int, std::string> Line;

// What one timer call gave: its result and the records it sent.
struct Call {
  int iResult;
  std::vector<Record> vecSent;
  bool operator==(const Call& o) const {
    return iResult == o.iResult && vecSent == o.vecSent;
  }
};
std::ostream& operator<<(std::ostream& os, const Call& c);

// A call that sent the one record given; a call that sent nothing and
// answered 1 (the pass complete, or nothing to do).
Call Sends(int iFn, const std::string& strId, int iResult = 0);
Call Through();

// A member file of the identifiers given, each named after itself.
std::string MemberXml(const std::vector<std::string>& ids);

// The records sent and the lines logged since the last take; each take
// clears its record.
std::vector<Record> TakeSent();
std::vector<Line> TakeLines();

// One timer call of w, with what it sent (the record is cleared first).
inline Call Tick(CWORKCLASS& w) {
  Recorder::Sent().clear();
  const int iResult = w.WorkTimeCall();
  return Call{iResult, TakeSent()};
}

inline std::vector<Call> Ticks(CWORKCLASS& w, int n) {
  std::vector<Call> calls;
  for (int i = 0; i < n; ++i) calls.push_back(Tick(w));
  return calls;
}

}  // namespace tavrink_test

#endif  // TAVRINK_TESTS_SUPPORT_TIMER_CALLS_H_
