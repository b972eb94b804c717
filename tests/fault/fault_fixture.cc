/*
 * Stands between the module under test and the recording host, so that an armed allocation fault
 * skips the host's work. Send, log and configuration calls each hold an AllocPause while they
 * forward to the recorder or the inner configuration. Timer helpers then drain the recorder into
 * results that tests compare.
 */
#include "tests/fault/fault_fixture.h"

#include <filesystem>

#include "tests/fault/alloc_faults.h"

namespace tavrink_fault {

using tavrink_test::Recorder;

namespace {

int TAVRINK_CALL QuietSend(const char* buffer, int length, int a, int b,
                           int c) {
  // A named local, so the pause lasts until the recorder has returned.
  AllocPause pause;
  return Recorder::OnSend(buffer, length, a, b, c);
}

int TAVRINK_CALL QuietLog(const char* text, int level, int third) {
  AllocPause pause;
  return Recorder::OnLog(text, level, third);
}

}  // namespace

const char* QuietConfig::GetConfigString(const char* section, const char* key,
                                         const char* defaultValue) {
  AllocPause pause;
  return m_pInner->GetConfigString(section, key, defaultValue);
}

int QuietConfig::GetConfigInt(const char* section, const char* key,
                              int defaultValue) {
  AllocPause pause;
  return m_pInner->GetConfigInt(section, key, defaultValue);
}

void FaultTest::SetUp() {
  ModuleTest::SetUp();
  InstallCallbacks();
  m_pDir = std::make_unique<tavrink_test::TempDir>("faults");
  m_strDir = m_pDir->Path();
  HostConfig().SetInt(kEnableSection, kEnableKey, 1);
}

void FaultTest::TearDown() {
  // The base is torn down while the directory object still exists, the reverse of SetUp.
  ModuleTest::TearDown();
  m_pDir.reset();
}

QuietConfig& FaultTest::Config() {
  // Takes the address once, at the first call, so HostConfig() must return the same object in
  // every test.
  static QuietConfig config(&HostConfig());
  return config;
}

std::string FaultTest::Path(const std::string& strName) const {
  return m_strDir + "/" + strName;
}

void FaultTest::Configure(const char* pKey, const std::string& strName,
                          const std::string& strBytes) {
  HostConfig().Set(kFileSection, pKey, Path(strName));
  tavrink_test::WriteFile(Path(strName), strBytes);
}

void FaultTest::InstallCallbacks() {
  // The cast to void* hides the signature from the compiler: parameters and calling convention
  // must match what the module calls.
  CallbackRegister(CALLBACK_TYPE_SEND, reinterpret_cast<void*>(&QuietSend));
  CallbackRegister(CALLBACK_TYPE_LOG, reinterpret_cast<void*>(&QuietLog));
}

Call FaultTest::Tick() {
  // Drops records of earlier calls; logged lines are left alone.
  Recorder::Sent().clear();
  const int iResult = TimeCall(0);
  return Call{iResult, TakeSent()};
}

std::vector<Step> FaultTest::Steps(int n) {
  std::vector<Step> steps;
  for (int i = 0; i < n; ++i) {
    const Call call = Tick();
    // Lines still untaken before the first Tick land in step 0, so callers drain them first.
    steps.push_back(Step{call, TakeLines()});
  }
  return steps;
}

std::ostream& operator<<(std::ostream& os, const Step& s) {
  os << s.call;
  for (const Line& l : s.lines) os << " [" << l.first << " " << l.second << "]";
  return os;
}

std::vector<Call> FaultTest::Ticks(int n) {
  std::vector<Call> calls;
  for (int i = 0; i < n; ++i) calls.push_back(Tick());
  return calls;
}

}  // namespace tavrink_fault
