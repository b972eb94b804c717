/*
 * Stands in for the host: configuration lookups are answered from a map, and what the module sends
 * or logs is appended to two vectors shared by the whole process. Install comes first, as it
 * empties them and registers the callbacks; then the module is driven and the records are read.
 * Nothing is locked, so callbacks and readers must not overlap.
 */
#include "tests/support/fake_host.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

namespace tavrink_test {

void FakeConfig::Set(const std::string& section, const std::string& key,
                     const std::string& value) {
  m_mapValues[{section, key}] = Value{false, value};
}

void FakeConfig::SetInt(const std::string& section, const std::string& key,
                        int value) {
  Set(section, key, std::to_string(value));
}

// Unlike an absent key, which yields the caller's default, this entry makes GetConfigString return
// null.
void FakeConfig::SetNull(const std::string& section, const std::string& key) {
  m_mapValues[{section, key}] = Value{true, ""};
}

void FakeConfig::Erase(const std::string& section, const std::string& key) {
  m_mapValues.erase({section, key});
}

void FakeConfig::Clear() {
  m_mapValues.clear();
  vecLookups.clear();
}

const char* FakeConfig::GetConfigString(const char* section, const char* key,
                                        const char* defaultValue) {
  if (bRecordLookups) vecLookups.push_back(std::string(section) + "/" + key);
  auto it = m_mapValues.find({section, key});
  if (it == m_mapValues.end()) return defaultValue;
  // The pointer leads into the map, so it holds only until this key is set again or erased, or the
  // table is cleared.
  return it->second.bNull ? nullptr : it->second.strValue.c_str();
}

int FakeConfig::GetConfigInt(const char* section, const char* key,
                             int defaultValue) {
  if (bRecordLookups) vecLookups.push_back(std::string(section) + "/" + key);
  auto it = m_mapValues.find({section, key});
  if (it == m_mapValues.end() || it->second.bNull) return defaultValue;
  // The stored text must begin with a number, since stoi throws otherwise.
  return std::stoi(it->second.strValue);
}

// A static local is built on first use, so it is ready however early a callback comes.
std::vector<LogLine>& Recorder::Logs() {
  static std::vector<LogLine> vecLogs;
  return vecLogs;
}

std::vector<SentMessage>& Recorder::Sent() {
  static std::vector<SentMessage> vecSent;
  return vecSent;
}

void Recorder::Clear() {
  Logs().clear();
  Sent().clear();
}

void Recorder::Install(PFN_CALLBACK_REGISTER pRegister) {
  // Cleared before registering, so anything logged during registration is kept.
  Clear();
  pRegister(CALLBACK_TYPE_SEND, reinterpret_cast<void*>(&OnSend));
  pRegister(CALLBACK_TYPE_LOG, reinterpret_cast<void*>(&OnLog));
}

std::vector<std::string> Recorder::LogTexts() {
  static const std::string kPrefix = "tavrink.dll...";
  std::vector<std::string> vecTexts;
  for (const LogLine& line : Logs()) {
    const std::string& s = line.strText;
    vecTexts.push_back(s.compare(0, kPrefix.size(), kPrefix) == 0
                           ? s.substr(kPrefix.size())
                           : s);
  }
  return vecTexts;
}

int Recorder::OnSend(const char* buffer, int length, int a, int b, int c) {
  // A length of zero or less stores no bytes, but iLength keeps the number as received.
  Sent().push_back(SentMessage{
      std::string(buffer, length > 0 ? static_cast<size_t>(length) : 0), length,
      a, b, c});
  return 0;
}

int Recorder::OnLog(const char* text, int level, int third) {
  Logs().push_back(LogLine{text, level, third});
  return 0;
}

void WriteFile(const std::string& strPath, const std::string& strBytes) {
  FILE* f = fopen(strPath.c_str(), "wb");
  if (f == nullptr) return;
  fwrite(strBytes.data(), 1, strBytes.size(), f);
  fclose(f);
}

// A missing file and an empty one give the same result.
std::string ReadFile(const std::string& strPath) {
  std::string strBytes;
  FILE* f = fopen(strPath.c_str(), "rb");
  if (f == nullptr) return strBytes;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof(buf), f)) > 0) strBytes.append(buf, n);
  fclose(f);
  return strBytes;
}

}  // namespace tavrink_test
