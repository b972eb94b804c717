// The rule by which a roster feed takes a last line that has no line end,
// shared with the host program, which must wait for it before it may call
// such a line missing.
//
// A file may be caught while it is written: its last line, read without a
// line end, may be cut short (the "I4" of "I45"). So an open last line is
// held back (not sent) from every load that reads it, until the feed has
// seen the file keep one stamp (size and modification time) for
// kRosterQuietMillis on this machine's monotonic clock. The time starts at
// the first sight of that stamp: the stamp taken right after the read, or
// the first look at a later version. The feed looks at the stamp at the
// step that starts a pass and at the step that reaches the held line; the
// first of those steps made kRosterQuietMillis or more after that first
// sight, the stamp unchanged, sends the line. So for a file that does not
// change after the timer call that loads it, any call that reaches the
// line kRosterQuietMillis or more after that loading call has returned
// sends it. No decision compares the file's time with a clock: the file's
// time is set by the machine that wrote it.
#ifndef TAVRINK_ROSTER_FEED_ROSTER_QUIET_H_
#define TAVRINK_ROSTER_FEED_ROSTER_QUIET_H_

#include <cstdint>

const int64_t kRosterQuietMillis = 2000;

#endif  // TAVRINK_ROSTER_FEED_ROSTER_QUIET_H_
