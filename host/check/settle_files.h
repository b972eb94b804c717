// Watching a day's files while check reads and judges them: a file still
// being written or copied in would be judged half there. Whether a file is
// still rests only on what this machine sees of it, its size and time
// looked at again and again on the monotonic clock; never on the file's
// time against this machine's clock, which may come from another machine.
#ifndef TAVRINK_HOST_CHECK_SETTLE_FILES_H_
#define TAVRINK_HOST_CHECK_SETTLE_FILES_H_

#include <cstdint>
#include <vector>

#include "host/check/check_findings.h"
#include "host/pass/day_pass.h"
#include "platform/platform.h"

class CFileWatch {
 public:
  // A window of dSettle seconds in which no configured file may change,
  // and a deadline dWait seconds from now.
  CFileWatch(double dSettle, double dWait);

  // Takes the files' stamps: they are known still from now on. Made before
  // the files are read, so that the reading and the pass count towards the
  // window.
  void Start(const DayList lists[kListCount]);
  // Looks at the files again, and waits until none has changed for the
  // window, at most to the deadline. True when they stayed still for it;
  // *pMoved tells whether one changed since the last look (Start, or the
  // last Settle), so that what was read of it is another version.
  bool Settle(bool* pMoved);
  bool DeadlinePassed() const;
  // The changed_during_check finding of each list that still changed when
  // Settle gave up.
  void AddUnsettled(std::vector<Finding>* pFindings) const;
  // The milliseconds Settle spent waiting, beyond the work.
  int64_t WaitedMillis() const { return m_nWaited; }

 private:
  // Each configured file's stamp; {-1, -1} for one that is not configured
  // or cannot be seen.
  void Stamp(PlatformFileStamp stamp[kListCount]) const;

  double m_dSettle, m_dWait;
  int64_t m_nWindow;    // milliseconds
  int64_t m_nDeadline;  // PlatformMonotonicMillis
  int64_t m_nStillSince = 0;
  int64_t m_nWaited = 0;
  DayList m_lists[kListCount];
  PlatformFileStamp m_last[kListCount];
  bool m_bChanging[kListCount] = {false, false, false};
};

#endif  // TAVRINK_HOST_CHECK_SETTLE_FILES_H_
