/*
 * Lets a fuzz target run a feed without a real host: the send callback decodes each message and
 * records it in process-wide state, which the target reads back after the pass. The input file,
 * configuration and records are shared by all calls, so inputs must run one at a time.
 */
#include "fuzz/feed_harness.h"

#include <cstdlib>

#include "host_link/host_api.h"
#include "host_link/wire.h"
#include "stand_ins/korvex/decoder.h"
#include "tests/support/temp_dir.h"

namespace tavrink_fuzz {

namespace {

// Not reset between inputs, so a target compares the counts before and after its pass.
long g_nSent = 0;
std::vector<std::string> g_vecFirstValues;

int TAVRINK_CALL OnSend(const char* buffer, int length, int, int, int) {
  korvex::DecodedMessage msg;
  std::string err;
  // The length is tested before the cast, which would turn -1 into a huge size.
  if (length <= 0 ||
      !korvex::DecodeMessage(buffer, static_cast<size_t>(length), &msg, &err) ||
      !msg.bHasPack)
    abort();
  ++g_nSent;
  // A pack without fields adds an empty string, keeping one entry per message in send order.
  g_vecFirstValues.push_back(msg.stPack.vecFields.empty()
                                 ? std::string()
                                 : msg.stPack.vecFields[0].strValue);
  return 0;
}

int TAVRINK_CALL OnLog(const char* text, int, int) {
  // Touch the whole line, so that a missing terminator shows.
  volatile size_t n = std::string(text).size();
  (void)n;
  return 0;
}

}  // namespace

std::string WriteInput(const uint8_t* data, size_t size) {
  // One file in a folder of the process's own, removed when it exits.
  static const tavrink_test::TempDir dir("fuzz");
  static const std::string path = dir.Path("input");
  tavrink_test::WriteFile(
      path, std::string(reinterpret_cast<const char*>(data), size));
  return path;
}

tavrink_test::FakeConfig& ConfigFor(const char* pKey, const std::string& path) {
  static tavrink_test::FakeConfig config;
  config.Clear();
  config.bRecordLookups = false;
  config.Set(kFileSection, pKey, path);
  config.SetInt(kEnableSection, kEnableKey, 1);
  return config;
}

void InstallCallbacks() {
  CallbackRegister(CALLBACK_TYPE_SEND, reinterpret_cast<void*>(&OnSend));
  CallbackRegister(CALLBACK_TYPE_LOG, reinterpret_cast<void*>(&OnLog));
}

long SentCount() { return g_nSent; }

std::vector<std::string> TakeSentFirstValues() {
  std::vector<std::string> v;
  // The swap leaves the list empty for the next pass.
  v.swap(g_vecFirstValues);
  return v;
}

}  // namespace tavrink_fuzz
