// A host in miniature for tests: a configuration object answering from a
// table, and callbacks that record every log line and every sent message.
#ifndef TAVRINK_TESTS_SUPPORT_FAKE_HOST_H_
#define TAVRINK_TESTS_SUPPORT_FAKE_HOST_H_

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "host_link/host_api.h"

namespace tavrink_test {

// Answers GetConfigString / GetConfigInt from a table; absent keys give the
// default. A string value set with SetNull answers null.
class FakeConfig : public IHostConfig {
 public:
  void Set(const std::string& section, const std::string& key,
           const std::string& value);
  void SetInt(const std::string& section, const std::string& key, int value);
  void SetNull(const std::string& section, const std::string& key);
  void Erase(const std::string& section, const std::string& key);
  // Forgets every value and every recorded lookup.
  void Clear();

  const char* TAVRINK_METHOD GetConfigString(const char* section,
                                             const char* key,
                                             const char* defaultValue) override;
  int TAVRINK_METHOD GetConfigInt(const char* section, const char* key,
                                  int defaultValue) override;

  // Every lookup made, as "section/key", in order, while bRecordLookups is
  // set (long runs turn it off, or the record grows without bound).
  std::vector<std::string> vecLookups;
  bool bRecordLookups = true;

 private:
  struct Value {
    bool bNull;
    std::string strValue;
  };
  std::map<std::pair<std::string, std::string>, Value> m_mapValues;
};

struct LogLine {
  std::string strText;  // as received: GBK bytes, with the prefix
  int iLevel;
  int iThird;
};

struct SentMessage {
  std::string strBytes;
  int iLength;
  int iArg3, iArg4, iArg5;
};

typedef int(TAVRINK_CALL* PFN_CALLBACK_REGISTER)(int type, void* callback);

// Records what the module hands to its callbacks. Install() clears the
// records and registers both callbacks through the given CallbackRegister
// (the module's own export, linked in or looked up in a loaded module).
class Recorder {
 public:
  static void Install(PFN_CALLBACK_REGISTER pRegister);
  static void Clear();
  static std::vector<LogLine>& Logs();
  static std::vector<SentMessage>& Sent();
  // The log lines' texts without the "tavrink.dll..." prefix.
  static std::vector<std::string> LogTexts();
  static int TAVRINK_CALL OnSend(const char* buffer, int length, int a, int b,
                                 int c);
  static int TAVRINK_CALL OnLog(const char* text, int level, int third);
};

// Writes bytes to a file, replacing it.
void WriteFile(const std::string& strPath, const std::string& strBytes);
// Every byte of a file; empty when it cannot be read.
std::string ReadFile(const std::string& strPath);

}  // namespace tavrink_test

#endif  // TAVRINK_TESTS_SUPPORT_FAKE_HOST_H_
