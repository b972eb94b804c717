// Soak run: drives the module through its exports for many timer calls over
// several simulated days, with all three feeds and a reload each day, and
// prints the resident memory after the first day and at the end.
//
//   tavrink_soak [--calls N] [--days D] [--dir DIR]
//
// Exit status 0 when every pass sent exactly the records of its day's files.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "host_link/host_api.h"
#include "host_link/wire.h"
#include "platform/test_hooks.h"
#include "stand_ins/korvex/decoder.h"
#include "tests/support/fake_host.h"
#include "tests/support/temp_dir.h"

namespace {

long g_nSent = 0;
long g_nLogs = 0;

int TAVRINK_CALL OnSend(const char* buffer, int length, int, int, int) {
  korvex::DecodedMessage msg;
  std::string err;
  if (!korvex::DecodeMessage(buffer, static_cast<size_t>(length), &msg, &err)) {
    fprintf(stderr, "undecodable message: %s\n", err.c_str());
    exit(2);
  }
  ++g_nSent;
  return 0;
}

int TAVRINK_CALL OnLog(const char*, int, int) {
  ++g_nLogs;
  return 0;
}

long ResidentKiB() {
  FILE* f = fopen("/proc/self/statm", "r");
  if (!f) return -1;
  long nPages = 0, nResident = 0;
  if (fscanf(f, "%ld %ld", &nPages, &nResident) != 2) nResident = -1;
  fclose(f);
  return nResident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Writes the day's three files; the record counts vary from day to day so
// that each reload replaces lists of another size.
int WriteDay(const std::string& dir, int iDay) {
  const int nMembers = 40 + (iDay * 7) % 30;
  const int nInvestors = 60 + (iDay * 11) % 50;
  const int nTraders = 80 + (iDay * 13) % 40;
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root>\n";
  for (int i = 0; i < nMembers; ++i)
    xml += "<Member><MemberID>M" + std::to_string(i) +
           "</MemberID><MemberName>会员" + std::to_string(i) +
           "</MemberName><MemberShortName>短" + std::to_string(iDay) +
           "</MemberShortName></Member>\n";
  tavrink_test::WriteFile(dir + "/m.xml", xml + "</Root>\n");
  std::string inv;
  for (int i = 0; i < nInvestors; ++i)
    inv += "I" + std::to_string(i) + "\tA" + std::to_string(i % 9) +
           "\tinvestor " + std::to_string(iDay) + "\t0" +
           std::to_string(i % 3) + "\r\n";
  tavrink_test::WriteFile(dir + "/i.tsv", inv);
  std::string tr;
  for (int i = 0; i < nTraders; ++i)
    tr +=
        "T" + std::to_string(i) + "\ttrader\tA" + std::to_string(i % 9) + "\n";
  tavrink_test::WriteFile(dir + "/t.tsv", tr);
  return nMembers + nInvestors + nTraders;
}

}  // namespace

int main(int argc, char** argv) {
  long nCalls = 1000000;
  int nDays = 5;
  std::string dir;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!strcmp(argv[i], "--calls"))
      nCalls = atol(argv[i + 1]);
    else if (!strcmp(argv[i], "--days"))
      nDays = atoi(argv[i + 1]);
    else if (!strcmp(argv[i], "--dir"))
      dir = argv[i + 1];
  }
  if (nDays < 1 || nCalls < nDays) {
    fprintf(stderr, "usage: tavrink_soak [--calls N] [--days D] [--dir DIR]\n");
    return 1;
  }
  // Without --dir, a folder of its own, removed at the end.
  std::unique_ptr<tavrink_test::TempDir> pTempDir;
  if (dir.empty()) {
    pTempDir = std::make_unique<tavrink_test::TempDir>("soak");
    dir = pTempDir->Path();
  }

  tavrink_test::FakeConfig config;
  config.bRecordLookups = false;
  config.Set(kFileSection, kMemberFileKey, dir + "/m.xml");
  config.Set(kFileSection, kInvestorFileKey, dir + "/i.tsv");
  config.Set(kFileSection, kTraderFileKey, dir + "/t.tsv");
  config.SetInt(kEnableSection, kEnableKey, 1);

  g_iLogLevel = 0;
  CallbackRegister(CALLBACK_TYPE_SEND, reinterpret_cast<void*>(&OnSend));
  CallbackRegister(CALLBACK_TYPE_LOG, reinterpret_cast<void*>(&OnLog));
  PlatformSetTestDate(2021, 3, 1);
  int nRecords = WriteDay(dir, 0);
  InitHQScan(0, 0, 0, &config);

  const long nPerDay = nCalls / nDays;
  long nFirstDayKiB = -1;
  long nPasses = 0, nBadPasses = 0;
  long nSentAtPassStart = 0;
  bool bFirstPassOfDay = true;
  for (long iCall = 1; iCall <= nCalls; ++iCall) {
    if (iCall % nPerDay == 0 && iCall / nPerDay < nDays) {
      // A new day: new files, new date; the module reloads at its next call.
      const int iDay = static_cast<int>(iCall / nPerDay);
      nRecords = WriteDay(dir, iDay);
      PlatformSetTestDate(2021, 3, 1 + iDay);
      bFirstPassOfDay = true;
      if (nFirstDayKiB < 0) nFirstDayKiB = ResidentKiB();
    }
    if (TimeCall(0) == 1) {
      ++nPasses;
      // A pass that began on the day before mixes two days' lists; every
      // other pass sends exactly the day's records.
      if (!bFirstPassOfDay && g_nSent - nSentAtPassStart != nRecords)
        ++nBadPasses;
      bFirstPassOfDay = false;
      nSentAtPassStart = g_nSent;
    }
  }
  ReleaseHQScan();
  const long nEndKiB = ResidentKiB();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);

  printf("calls %ld, days %d, passes %ld, messages %ld, log lines %ld\n",
         nCalls, nDays, nPasses, g_nSent, g_nLogs);
  printf(
      "resident memory: after day 1 %ld KiB, at the end %ld KiB (%+.1f%%)\n",
      nFirstDayKiB, nEndKiB,
      nFirstDayKiB > 0 ? 100.0 * (nEndKiB - nFirstDayKiB) / nFirstDayKiB : 0.0);
  if (nBadPasses != 0) {
    printf("FAILED: %ld passes did not send exactly their day's records\n",
           nBadPasses);
    return 1;
  }
  return 0;
}
