#include "tests/fault/fault_fixture.h"

#include <filesystem>

#include "stand_ins/korvex/decoder.h"
#include "tests/fault/alloc_faults.h"
#include "tests/support/sent_messages.h"

namespace tavrink_fault {

using tavrink_test::Recorder;

namespace {

int TAVRINK_CALL QuietSend(const char* buffer, int length, int a, int b,
                           int c) {
  AllocPause pause;
  return Recorder::OnSend(buffer, length, a, b, c);
}

int TAVRINK_CALL QuietLog(const char* text, int level, int third) {
  AllocPause pause;
  return Recorder::OnLog(text, level, third);
}

}  // namespace

std::ostream& operator<<(std::ostream& os, const Call& c) {
  os << "{" << c.iResult;
  for (const Record& r : c.vecSent) os << ", " << r.first << ":" << r.second;
  return os << "}";
}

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
  m_strDir = tavrink_test::MakeTempDir("faults");
  HostConfig().SetInt(kEnableSection, kEnableKey, 1);
}

void FaultTest::TearDown() {
  ModuleTest::TearDown();
  std::error_code ec;
  std::filesystem::remove_all(m_strDir, ec);
}

QuietConfig& FaultTest::Config() {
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

std::string FaultTest::MemberXml(const std::vector<std::string>& ids) {
  std::string s = "<?xml version=\"1.0\"?>\n<MemberList>\n";
  for (const std::string& id : ids)
    s += "  <Member><MemberID>" + id + "</MemberID><MemberName>" + id +
         "</MemberName></Member>\n";
  return s + "</MemberList>\n";
}

void FaultTest::InstallCallbacks() {
  CallbackRegister(CALLBACK_TYPE_SEND, reinterpret_cast<void*>(&QuietSend));
  CallbackRegister(CALLBACK_TYPE_LOG, reinterpret_cast<void*>(&QuietLog));
}

std::vector<Record> FaultTest::TakeSent() {
  std::vector<Record> records;
  for (const tavrink_test::SentMessage& sent : Recorder::Sent()) {
    const korvex::DecodedMessage msg = tavrink_test::DecodeSent(sent);
    records.emplace_back(msg.iFunctionNo,
                         tavrink_test::RecordId(msg, "<no field>"));
  }
  Recorder::Sent().clear();
  return records;
}

std::vector<Line> FaultTest::TakeLines() {
  std::vector<Line> lines;
  const std::vector<std::string> texts = Recorder::LogTexts();
  for (size_t i = 0; i < texts.size(); ++i)
    lines.emplace_back(Recorder::Logs()[i].iLevel, texts[i]);
  Recorder::Logs().clear();
  return lines;
}

Call FaultTest::Tick() {
  Recorder::Sent().clear();
  const int iResult = TimeCall(0);
  return Call{iResult, TakeSent()};
}

std::vector<Call> FaultTest::Ticks(int n) {
  std::vector<Call> calls;
  for (int i = 0; i < n; ++i) calls.push_back(Tick());
  return calls;
}

Call Sends(int iFn, const std::string& strId, int iResult) {
  return Call{iResult, {{iFn, strId}}};
}

Call Through() { return Call{1, {}}; }

}  // namespace tavrink_fault
#include "host_link/wire.h"
#include "tests/support/sent_messages.h"
