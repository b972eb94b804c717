// Ctrl-C during an unbounded run: the call under way ends, the module is
// released, the summary is printed and the exit code says interrupted.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "host/commands/run_command.h"
#include "host/pass/exit_codes.h"

namespace {

TEST(RunInterrupt, CtrlCReleasesTheModuleAndPrintsTheSummary) {
  std::random_device rd;
  const std::string strOutput =
      (std::filesystem::temp_directory_path() /
       ("tavrink_host_interrupt_" + std::to_string(rd()) + ".jsonl"))
          .string();
  RunOptions options;
  options.strModule = TAVRINK_MODULE_PATH;
  options.strConfig = TAVRINK_HOST_FIXTURES "/day/tavrink.ini";
  options.strOutput = strOutput;
  options.nPasses = 0;  // no limit: only the interrupt ends the run
  options.nIntervalMs = 5;

  // Well after the run has started (it installs its handler before the
  // first timer call); a Ctrl-C before that would end the test process.
  std::thread interrupter([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    std::raise(SIGINT);
  });
  testing::internal::CaptureStderr();
  const int iResult = RunCommand(options);
  const std::string strErr = testing::internal::GetCapturedStderr();
  interrupter.join();
  std::filesystem::remove(strOutput);

  EXPECT_EQ(EXIT_INTERRUPTED, iResult);
  EXPECT_NE(std::string::npos,
            strErr.find("[2] tavrink.dll...释放资源退出完闭!"))
      << strErr;
  EXPECT_NE(std::string::npos, strErr.find("summary (interrupted)")) << strErr;
  // The handler is back to the default once the run is over.
  EXPECT_EQ(SIG_DFL, std::signal(SIGINT, SIG_DFL));
}

}  // namespace
