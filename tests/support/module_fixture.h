// Base fixture for tests that run module code in-process: every test starts
// from the same module-level settings, whatever ran before it in the same
// process (the Windows suite runs a whole executable in one process).
#ifndef TAVRINK_TESTS_SUPPORT_MODULE_FIXTURE_H_
#define TAVRINK_TESTS_SUPPORT_MODULE_FIXTURE_H_

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "coordinator/work_class.h"
#include "host_link/wire.h"
#include "platform/test_hooks.h"
#include "stand_ins/korvex/korvex_control.h"
#include "tests/support/fake_host.h"
#include "tests/support/temp_dir.h"

namespace tavrink_test {

class ModuleTest : public ::testing::Test {
 protected:
  // The configuration to hand to InitHQScan: it lives as long as the
  // process, since the module keeps the pointer after a test ends. Empty at
  // the start of every test.
  static FakeConfig& HostConfig() {
    static FakeConfig config;
    return config;
  }

  void SetUp() override {
    HostConfig().Clear();
    g_iLogLevel = 0;
    g_iSendStage = STAGE_MODULE_LOADED;
    KorvexSetFault(KORVEX_FAULT_NONE);
    PlatformSetTestDate(2020, 11, 5);
    Recorder::Install(&CallbackRegister);
  }
  void TearDown() override {
    // Leaves no feed of this test in the module's coordinator.
    ReleaseHQScan();
    KorvexSetFault(KORVEX_FAULT_NONE);
    PlatformSetTestDate(0, 0, 0);
    g_iLogLevel = 0;
  }
};

// A ModuleTest with the market enabled and a fresh folder for the test's
// files, removed when the test ends.
class MarketTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    m_pDir = std::make_unique<TempDir>(
        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    m_dir = m_pDir->Path();
    HostConfig().SetInt(kEnableSection, kEnableKey, 1);
  }
  void TearDown() override {
    ModuleTest::TearDown();
    m_pDir.reset();
  }
  std::string Path(const std::string& name) const { return m_dir + "/" + name; }

  std::unique_ptr<TempDir> m_pDir;
  std::string m_dir;
};

}  // namespace tavrink_test

#endif  // TAVRINK_TESTS_SUPPORT_MODULE_FIXTURE_H_
