// Exit codes of tavrink-host. Each failure a script may want to tell apart
// has its own code; the numbers are part of the program's interface and are
// listed in docs/operator-guide.md.
#ifndef TAVRINK_HOST_PASS_EXIT_CODES_H_
#define TAVRINK_HOST_PASS_EXIT_CODES_H_

enum HostExitCode {
  EXIT_DONE = 0,
  EXIT_MODULE_FAILED = 1,   // the module reported a failure of a call
  EXIT_USAGE = 2,           // bad arguments
  EXIT_CONFIG = 3,          // configuration missing, unreadable or malformed
  EXIT_MODULE_LOAD = 4,     // module or its log library cannot be loaded
  EXIT_MODULE_EXPORTS = 5,  // module lacks one or more exports
  EXIT_STRICT_FAILURE = 6,  // --strict: a level-8 line, or a list sent nothing
  EXIT_IO = 7,              // a file the host reads or writes failed
  EXIT_UNDECODABLE = 8,     // decode: a file is not a valid message
  EXIT_CHECK_FAILED = 9,    // check: the day does not pass
  EXIT_CHANGE_TOO_LARGE = 10,  // diff: a list changed past --max-change
  EXIT_REPAIR_REFUSED = 11,  // repair: a file cannot be mended without a guess
  EXIT_INTERRUPTED = 130     // Ctrl-C (or a termination request) ended the run
};

#endif  // TAVRINK_HOST_PASS_EXIT_CODES_H_
