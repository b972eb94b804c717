// tavrink-host run: drives the module through a run as its host would.
#ifndef TAVRINK_HOST_COMMANDS_RUN_COMMAND_H_
#define TAVRINK_HOST_COMMANDS_RUN_COMMAND_H_

#include <string>

namespace CLI {
class App;
}  // namespace CLI

struct RunOptions {
  std::string strModule;   // path of the module
  std::string strConfig;   // path of the INI configuration
  std::string strOutput;   // records go here; standard output when empty
  std::string strCapture;  // folder for the raw messages; none when empty
  std::string strFormat = "json";  // "json" or "text"
  long long nIntervalMs = 0;       // pause between timer calls
  long long nPasses = 1;           // stop after this many passes; 0: no limit
  long long nTicks = 0;            // stop after this many calls; 0: no limit
  bool bSetLogLevel = false;
  int iLogLevel = 0;
  bool bStrict = false;         // a level-8 line, or a list that sends nothing,
                                // makes the run fail
  bool bExampleConfig = false;  // strConfig is the shipped example's
};

// Declares run and its options on the program's command line, into
// *pOptions (whose module and configuration are the defaults).
CLI::App* AddRunCommand(CLI::App* pApp, RunOptions* pOptions);
// After the command line is parsed: settles what depends on which options
// were given.
void FinishRunOptions(const CLI::App& run, RunOptions* pOptions);

// Loads the configuration and the module, registers both callbacks, calls
// InitHQScan, then TimeCall until the passes or calls are done or Ctrl-C,
// then ReleaseHQScan; writes every message as a record, every log line to
// standard error, and the summary at the end. Returns the exit code.
int RunCommand(const RunOptions& options);

#endif  // TAVRINK_HOST_COMMANDS_RUN_COMMAND_H_
