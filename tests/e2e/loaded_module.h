// The module loaded by path, as the host loads it, and driven through its
// ten exports only: the end-to-end tests' fixture. Each test case loads the
// module afresh and unloads it after; ctest runs each case in a process of
// its own, and under Wine, where one process runs them all, the unloading
// makes the next case's module fresh.
#ifndef TAVRINK_TESTS_E2E_LOADED_MODULE_H_
#define TAVRINK_TESTS_E2E_LOADED_MODULE_H_

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "host_link/host_api.h"
#include "host_link/wire.h"
#include "platform/host_platform.h"
#include "tests/support/fake_host.h"
#include "tests/support/sent_messages.h"
#include "tests/support/temp_dir.h"

namespace tavrink_e2e {

using tavrink_test::FakeConfig;
using tavrink_test::Recorder;

// The exports' pointer types, as host_api.h declares them.
typedef decltype(&::InitHQScan) PFN_INIT;
typedef decltype(&::ReleaseHQScan) PFN_VOID;
typedef decltype(&::TimeCall) PFN_INT1;
typedef decltype(&::GetNewProperty) PFN_PROPERTY;

#define TAVRINK_EXPORT_NAME(name) #name,
const char* const kExports[] = {TAVRINK_EXPORT_LIST(TAVRINK_EXPORT_NAME)};
#undef TAVRINK_EXPORT_NAME

// An export of the loaded module (in a LoadedModule member), typed as
// host_api.h declares it.
#define EXPORT(name) Sym<decltype(&::name)>(#name)

// A configuration that fails the test when it is consulted once retired:
// the host may free a configuration object that it has replaced.
class RetiringConfig : public FakeConfig {
 public:
  const char* TAVRINK_METHOD GetConfigString(
      const char* section, const char* key, const char* defaultValue) override {
    if (m_bRetired) ADD_FAILURE() << "retired configuration asked for " << key;
    return FakeConfig::GetConfigString(section, key, defaultValue);
  }
  int TAVRINK_METHOD GetConfigInt(const char* section, const char* key,
                                  int defaultValue) override {
    if (m_bRetired) ADD_FAILURE() << "retired configuration asked for " << key;
    return FakeConfig::GetConfigInt(section, key, defaultValue);
  }
  void Retire() { m_bRetired = true; }

 private:
  bool m_bRetired = false;
};

// The module as the host sees it: ten entry points and nothing else.
class LoadedModule : public ::testing::Test {
 protected:
  void SetUp() override {
    g_iLogLevel = 0;
    m_pModule = PlatformLoadModule(TAVRINK_MODULE_PATH);
    ASSERT_NE(nullptr, m_pModule) << PlatformModuleError();
    for (const char* pName : kExports)
      ASSERT_NE(nullptr, PlatformModuleSymbol(m_pModule, pName)) << pName;
    Init = EXPORT(InitHQScan);
    Release = EXPORT(ReleaseHQScan);
    Register = Sym<tavrink_test::PFN_CALLBACK_REGISTER>("CallbackRegister");
    Time = EXPORT(TimeCall);
    Property = EXPORT(GetNewProperty);
    Recorder::Install(Register);
  }
  void TearDown() override {
    // Unloading destroys the coordinator, which deletes any feed left.
    PlatformUnloadModule(m_pModule);
  }
  template <typename Fn>
  Fn Sym(const char* pName) {
    return reinterpret_cast<Fn>(PlatformModuleSymbol(m_pModule, pName));
  }

  // A configuration naming the three files of dir, market enabled.
  void ConfigureFiles(const std::string& dir) {
    m_config.Set(kFileSection, kMemberFileKey, dir + "/bondmbrinfo.xml");
    m_config.Set(kFileSection, kInvestorFileKey, dir + "/bondinvestorinfo.tsv");
    m_config.Set(kFileSection, kTraderFileKey, dir + "/bondtraderinfo.tsv");
    m_config.SetInt(kEnableSection, kEnableKey, 1);
    tavrink_test::WriteFile(
        dir + "/bondmbrinfo.xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Members>\n"
        "  <Member><MemberID>9</MemberID><MemberName>Nine</MemberName>"
        "<MemberShortName>N</MemberShortName></Member>\n"
        "  <Member><MemberID>10</MemberID><MemberName>Ten</MemberName>"
        "</Member>\n</Members>\n");
    tavrink_test::WriteFile(dir + "/bondinvestorinfo.tsv",
                            "I1\tA1\tInvestor one\t01\r\nI2\tA2\tTwo\t02\r\n");
    tavrink_test::WriteFile(
        dir + "/bondtraderinfo.tsv",
        "T1\tTrader one\tA1\nT2\tTrader two\tA2\nT3\tT\tA3\n");
  }

  // Function numbers of the messages sent so far, in order.
  std::vector<int> SentFunctions() {
    std::vector<int> v;
    for (const auto& m : Recorder::Sent())
      v.push_back(tavrink_test::DecodeSent(m).iFunctionNo);
    return v;
  }

  // A fresh folder for the test's files, removed after the module is
  // unloaded (no file of it is then still open).
  std::string NewDir(const std::string& strName) {
    return m_dirs.emplace_back(strName).Path();
  }

  // Timer calls until one returns 1 (a pass complete); at most nMax.
  int RunPass(int nMax) {
    for (int i = 1; i <= nMax; ++i)
      if (Time(0) == 1) return i;
    return -1;
  }

  void* m_pModule = nullptr;
  PFN_INIT Init = nullptr;
  PFN_VOID Release = nullptr;
  tavrink_test::PFN_CALLBACK_REGISTER Register = nullptr;
  PFN_INT1 Time = nullptr;
  PFN_PROPERTY Property = nullptr;
  RetiringConfig m_config;
  std::list<tavrink_test::TempDir> m_dirs;
};

}  // namespace tavrink_e2e

#endif  // TAVRINK_TESTS_E2E_LOADED_MODULE_H_
