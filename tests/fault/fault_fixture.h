// What the fault tests share: a host whose own work never meets an armed
// allocation fault, a temporary directory, and the timer calls of the
// module's exports read back as results and sent records.
#ifndef TAVRINK_TESTS_FAULT_FAULT_FIXTURE_H_
#define TAVRINK_TESTS_FAULT_FAULT_FIXTURE_H_

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/fake_host.h"
#include "tests/support/module_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/timer_calls.h"

namespace tavrink_fault {

using tavrink_test::Call;
using tavrink_test::kInvestorFn;
using tavrink_test::kMemberFn;
using tavrink_test::kTraderFn;
using tavrink_test::Line;
using tavrink_test::MemberXml;
using tavrink_test::Record;
using tavrink_test::Sends;
using tavrink_test::TakeLines;
using tavrink_test::TakeSent;
using tavrink_test::Through;

// The host's configuration as the module sees it in these tests: answers
// from the fixture's FakeConfig, with any armed allocation fault paused, as
// the host's memory is not the module's to fail.
class QuietConfig : public IHostConfig {
 public:
  explicit QuietConfig(tavrink_test::FakeConfig* pInner) : m_pInner(pInner) {}
  const char* TAVRINK_METHOD GetConfigString(const char* section,
                                             const char* key,
                                             const char* defaultValue) override;
  int TAVRINK_METHOD GetConfigInt(const char* section, const char* key,
                                  int defaultValue) override;

 private:
  tavrink_test::FakeConfig* m_pInner;
};

// One timer call as seen by the host: what it returned and sent, and the
// lines it logged.
struct Step {
  Call call;
  std::vector<Line> lines;
  bool operator==(const Step& o) const {
    return call == o.call && lines == o.lines;
  }
};
std::ostream& operator<<(std::ostream& os, const Step& s);

class FaultTest : public tavrink_test::ModuleTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The configuration to hand to InitHQScan (lives as long as the process).
  static QuietConfig& Config();
  std::string Path(const std::string& strName) const;

  // Configures the file of pKey (kMemberFileKey, kInvestorFileKey,
  // kTraderFileKey) under strName in the test's directory and writes it.
  void Configure(const char* pKey, const std::string& strName,
                 const std::string& strBytes);
  // Registers the recording callbacks again (with the plan paused inside).
  static void InstallCallbacks();

  // One TimeCall of the module's exports: its result and what it sent.
  static Call Tick();
  static std::vector<Call> Ticks(int n);
  // n Ticks, each with the lines it logged.
  static std::vector<Step> Steps(int n);

  std::unique_ptr<tavrink_test::TempDir> m_pDir;
  std::string m_strDir;
};

}  // namespace tavrink_fault

#endif  // TAVRINK_TESTS_FAULT_FAULT_FIXTURE_H_
