// The platform seam's clock, files, GBK display conversion and module
// loading: the contract each platform's implementation must keep, checked
// on Linux and, under Wine, on the Windows implementation.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/host_platform.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "tests/support/fake_host.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(PlatformClock, TestDateStandsInForTheClockUntilCleared) {
  PlatformSetTestDate(2020, 11, 5);
  PlatformTime t;
  PlatformGetLocalTime(&t);
  EXPECT_EQ(2020, t.wYear);
  EXPECT_EQ(11, t.wMonth);
  EXPECT_EQ(5, t.wDay);

  PlatformSetTestDate(2021, 1, 1);  // the next day without sleeping
  PlatformGetLocalTime(&t);
  EXPECT_EQ(2021, t.wYear);
  EXPECT_EQ(1, t.wMonth);
  EXPECT_EQ(1, t.wDay);

  // Back to the system clock: the same local date as the C library's, with
  // every field in its place (a retry covers a run across midnight).
  PlatformSetTestDate(0, 0, 0);
  for (int iTry = 0; iTry < 2; ++iTry) {
    const std::time_t now = std::time(nullptr);
    const std::tm tmNow = *std::localtime(&now);
    PlatformGetLocalTime(&t);
    if (t.wDay != tmNow.tm_mday && iTry == 0) continue;
    EXPECT_EQ(tmNow.tm_year + 1900, t.wYear);
    EXPECT_EQ(tmNow.tm_mon + 1, t.wMonth);
    EXPECT_EQ(tmNow.tm_mday, t.wDay);
    EXPECT_EQ(tmNow.tm_wday, t.wDayOfWeek);
    EXPECT_LT(t.wHour, 24);
    EXPECT_LT(t.wMinute, 60);
    EXPECT_LT(t.wMilliseconds, 1000);
    break;
  }
}

class PlatformFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pDir = std::make_unique<tavrink_test::TempDir>("platform");
    m_strDir = m_pDir->Path();
  }
  void TearDown() override {
    std::error_code ec;
    if (!m_strReadOnly.empty())
      fs::permissions(m_strReadOnly, fs::perms::owner_all,
                      fs::perm_options::add, ec);
    m_pDir.reset();
  }
  std::unique_ptr<tavrink_test::TempDir> m_pDir;
  std::string m_strDir;
  std::string m_strReadOnly;
};

TEST_F(PlatformFiles, ExistenceIsTestedWithoutRegardToAccess) {
  const std::string strFile = m_strDir + "/plain.txt";
  tavrink_test::WriteFile(strFile, "x");
  m_strReadOnly = m_strDir + "/readonly.txt";
  tavrink_test::WriteFile(m_strReadOnly, "x");
  fs::permissions(
      m_strReadOnly,
      fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
      fs::perm_options::remove);
  fs::create_directory(m_strDir + "/sub");

  const struct {
    const char *pWhat;
    std::string strPath;
    bool bExists;
  } cases[] = {
      {"file", strFile, true},
      {"read-only file", m_strReadOnly, true},
      {"directory", m_strDir + "/sub", true},
      {"missing file", m_strDir + "/missing.txt", false},
      {"file in a missing directory", m_strDir + "/none/a.txt", false},
      {"empty path", "", false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(c.bExists, PlatformPathExists(c.strPath.c_str())) << c.pWhat;
  EXPECT_FALSE(PlatformPathExists(nullptr));
}

TEST_F(PlatformFiles, BinaryOpenReadsEveryByteAsWritten) {
  // Line ends and a Ctrl-Z, which a text-mode read would translate or stop
  // at, come back as they are.
  const std::string strBytes("a\r\nb\n\x1a\r\nc\0d", 11);
  const std::string strPath = m_strDir + "/bytes.tsv";
  tavrink_test::WriteFile(strPath, strBytes);
  FILE *f = PlatformOpenBinary(strPath.c_str());
  ASSERT_NE(nullptr, f);
  std::string strRead;
  char buf[64];
  size_t n;
  while ((n = fread(buf, 1, sizeof(buf), f)) > 0) strRead.append(buf, n);
  fclose(f);
  EXPECT_EQ(strBytes, strRead);

  EXPECT_EQ(nullptr, PlatformOpenBinary((m_strDir + "/missing").c_str()));
}

TEST_F(PlatformFiles, StampsTellVersionsOfAFileApart) {
  const std::string strPath = m_strDir + "/stamped.tsv";
  tavrink_test::WriteFile(strPath, "abc");
  PlatformFileStamp byPath, byStream;
  ASSERT_TRUE(PlatformGetFileStamp(strPath.c_str(), &byPath));
  EXPECT_EQ(3, byPath.nSize);
  FILE *f = PlatformOpenBinary(strPath.c_str());
  ASSERT_NE(nullptr, f);
  ASSERT_TRUE(PlatformGetStreamStamp(f, &byStream));
  fclose(f);
  EXPECT_TRUE(byPath == byStream);

  // Same size, a later time; then a new size.
  fs::last_write_time(strPath,
                      fs::last_write_time(strPath) + std::chrono::seconds(5));
  PlatformFileStamp later;
  ASSERT_TRUE(PlatformGetFileStamp(strPath.c_str(), &later));
  EXPECT_EQ(3, later.nSize);
  EXPECT_TRUE(later != byPath);
  tavrink_test::WriteFile(strPath, "abcd");
  PlatformFileStamp longer;
  ASSERT_TRUE(PlatformGetFileStamp(strPath.c_str(), &longer));
  EXPECT_EQ(4, longer.nSize);

  // No stamp for what is not a file.
  PlatformFileStamp none;
  EXPECT_FALSE(PlatformGetFileStamp(m_strDir.c_str(), &none));
  EXPECT_FALSE(PlatformGetFileStamp((m_strDir + "/missing").c_str(), &none));
  EXPECT_FALSE(PlatformGetFileStamp(nullptr, &none));
  EXPECT_FALSE(PlatformGetStreamStamp(nullptr, &none));
  EXPECT_EQ(0, none.nSize);
}

TEST(PlatformClock, MonotonicClockMovesForwardAndTestsCanAdvanceIt) {
  const int64_t nStart = PlatformMonotonicMillis();
  PlatformAddTestMillis(10000);
  const int64_t nLater = PlatformMonotonicMillis();
  EXPECT_GE(nLater - nStart, 10000);
  EXPECT_LT(nLater - nStart, 10000 + 60000);  // no jump of its own
}

TEST_F(PlatformFiles, OnlyATerminalCountsAsOne) {
  const std::string strPath = m_strDir + "/out.txt";
  FILE *f = fopen(strPath.c_str(), "wb");
  ASSERT_NE(nullptr, f);
  EXPECT_FALSE(PlatformIsTerminal(f));
  fclose(f);
  EXPECT_FALSE(PlatformIsTerminal(nullptr));
}

// Plain literals are GBK (the tests are compiled like the module); u8
// literals are the expected UTF-8.
TEST(PlatformDisplayText, ShowsGbkAsUtf8AndEscapesWhatIsNotGbk) {
  const struct {
    const char *pName;
    std::string strGbk;
    const char *pUtf8;
    bool bInvalid;
  } cases[] = {
      {"empty", "", "", false},
      {"ascii", "Bank 01\t!", "Bank 01\t!", false},
      {"chinese", "中国银行", u8"中国银行", false},
      {"gbk extension", "\x81\x40", u8"丂", false},
      {"log line", "tavrink.dll...初始化开始!", u8"tavrink.dll...初始化开始!",
       false},
      {"not a lead byte",
       "a\xff"
       "b",
       "a\\xFFb", true},
      {"lead byte at the end", "a\x81", "a\\x81", true},
      // A lead byte whose second byte cannot trail keeps that byte.
      {"lead before a space", "\x81 中", u8"\\x81 中", true},
      {"lead before 0x7F", "\x81\x7f", "\\x81\x7f", true},
  };
  for (const auto &c : cases) {
    bool bInvalid = !c.bInvalid;
    EXPECT_EQ(c.pUtf8,
              PlatformGbkToUtf8(c.strGbk.data(), c.strGbk.size(), &bInvalid))
        << c.pName;
    EXPECT_EQ(c.bInvalid, bInvalid) << c.pName;
  }
  // The flag is optional; an embedded zero is a character like any other.
  const std::string strZero("a\0b", 3);
  EXPECT_EQ(strZero,
            PlatformGbkToUtf8(strZero.data(), strZero.size(), nullptr));
}

TEST(PlatformModules, FailedLoadsReturnNullAndSayWhy) {
  const tavrink_test::TempDir dir("modules");
  const std::string strPath = dir.Path("no_such_module.dll");
  EXPECT_EQ(nullptr, PlatformLoadModule(strPath.c_str()));
  EXPECT_NE(std::string(PlatformModuleError()).find("no_such_module"),
            std::string::npos)
      << PlatformModuleError();
}

}  // namespace
