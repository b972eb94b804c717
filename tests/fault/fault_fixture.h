// What the fault tests share: a host whose own work never meets an armed
// allocation fault, a temporary directory, and the timer calls of the
// module's exports read back as results, sent records and log lines.
#ifndef TAVRINK_TESTS_FAULT_FAULT_FIXTURE_H_
#define TAVRINK_TESTS_FAULT_FAULT_FIXTURE_H_

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "host_link/wire.h"
#include "tests/support/fake_host.h"
#include "tests/support/module_fixture.h"

namespace tavrink_fault {

const int kMemberFn = MEMBER_FUNCTION_NO;
const int kInvestorFn = INVESTOR_FUNCTION_NO;
const int kTraderFn = TRADER_FUNCTION_NO;

// One sent record: its function number and its identifier (a member's
// agency number, an investor's or a trader's own identifier).
typedef std::pair<int, std::string> Record;

// One log line: level and text without the "tavrink.dll..." prefix.
typedef std::pair<int, std::string> Line;

// What one timer call gave.
struct Call {
  int iResult;
  std::vector<Record> vecSent;
  bool operator==(const Call& o) const {
    return iResult == o.iResult && vecSent == o.vecSent;
  }
};
std::ostream& operator<<(std::ostream& os, const Call& c);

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
  // A member file of the identifiers given, each named after itself.
  static std::string MemberXml(const std::vector<std::string>& ids);

  // Registers the recording callbacks again (with the plan paused inside).
  static void InstallCallbacks();

  // The records sent and the lines logged since the last take.
  static std::vector<Record> TakeSent();
  static std::vector<Line> TakeLines();

  // One TimeCall: its result and what it sent.
  static Call Tick();
  static std::vector<Call> Ticks(int n);

  std::string m_strDir;
};

Call Sends(int iFn, const std::string& strId, int iResult = 0);
Call Through();

}  // namespace tavrink_fault

#endif  // TAVRINK_TESTS_FAULT_FAULT_FIXTURE_H_
