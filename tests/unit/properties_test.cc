// The property record and file table: exact bytes written, untouched bytes
// left as the host had them, and nothing written when a pointer is null.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host_link/host_api.h"
#include "host_link/wire.h"

namespace {

const unsigned char kFill = 0xCC;  // what the host's buffers held before

struct HostBuffers {
  std::vector<char> market = std::vector<char>(64, kFill);
  std::vector<char> module = std::vector<char>(64, kFill);
  std::vector<char> version = std::vector<char>(64, kFill);
  std::vector<char> fourth = std::vector<char>(64, kFill);
  std::vector<char> untouched = std::vector<char>(64, kFill);
  std::vector<char> code = std::vector<char>(256, kFill);
  std::vector<char> table = std::vector<char>(4 * 3172, kFill);

  int Call() {
    return GetNewProperty(market.data(), module.data(), version.data(),
                          fourth.data(), untouched.data(), code.data(),
                          table.data());
  }
  bool AllUntouched() const {
    for (const std::vector<char>* v :
         {&market, &module, &version, &fourth, &untouched, &code, &table})
      for (char c : *v)
        if (static_cast<unsigned char>(c) != kFill) return false;
    return true;
  }
};

// The bytes from offset on, nBytes of them.
std::string Bytes(const std::vector<char>& v, size_t offset, size_t nBytes) {
  return std::string(v.data() + offset, nBytes);
}

// The text followed by zeros up to nWritten bytes.
std::string Padded(const std::string& text, size_t nWritten) {
  std::string s = text;
  s.resize(nWritten, '\0');
  return s;
}

TEST(GetNewProperty, WritesTheFourTextsWithTheirTerminator) {
  HostBuffers b;
  ASSERT_EQ(0, b.Call());
  const std::string market = "债券抵押式市场";
  ASSERT_EQ(14u, market.size());  // GBK: seven double-byte characters
  EXPECT_EQ(market + '\0', Bytes(b.market, 0, 15));
  EXPECT_EQ(std::string("tavrink.dll") + '\0', Bytes(b.module, 0, 12));
  EXPECT_EQ(std::string("V8.0.9.1") + '\0', Bytes(b.version, 0, 9));
  EXPECT_EQ(std::string("2") + '\0', Bytes(b.fourth, 0, 2));
  // Nothing beyond each text's terminator.
  EXPECT_EQ(kFill, static_cast<unsigned char>(b.market[15]));
  EXPECT_EQ(kFill, static_cast<unsigned char>(b.module[12]));
  EXPECT_EQ(kFill, static_cast<unsigned char>(b.version[9]));
  EXPECT_EQ(kFill, static_cast<unsigned char>(b.fourth[2]));
}

TEST(GetNewProperty, LeavesTheFifthBufferAlone) {
  HostBuffers b;
  ASSERT_EQ(0, b.Call());
  for (char c : b.untouched) EXPECT_EQ(kFill, static_cast<unsigned char>(c));
}

TEST(GetNewProperty, MarketCodeIsExactlyOneHundredBytes) {
  HostBuffers b;
  ASSERT_EQ(0, b.Call());
  EXPECT_EQ(Padded(kMarketCode, 100), Bytes(b.code, 0, 100));
  for (size_t i = 100; i < b.code.size(); ++i)
    EXPECT_EQ(kFill, static_cast<unsigned char>(b.code[i])) << i;
}

TEST(GetNewProperty, FileTableEntries) {
  struct Entry {
    const char* key;
    const char* description;
    const char* fileName;
  };
  const Entry kEntries[] = {
      {kMemberFileKey, "市场交易商", "bondmbrinfo.xml"},
      {kInvestorFileKey, "市场交易主体", "bondinvestorinfo.tsv"},
      {kTraderFileKey, "市场交易员", "bondtraderinfo.tsv"},
  };
  HostBuffers b;
  ASSERT_EQ(0, b.Call());
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(kEntries[i].key);
    const size_t base = i * 3172;
    EXPECT_EQ(Padded(kEntries[i].key, 17), Bytes(b.table, base, 17));
    EXPECT_EQ(Padded(kEntries[i].description, 100),
              Bytes(b.table, base + 100, 100));
    EXPECT_EQ(Padded(kEntries[i].fileName, 100),
              Bytes(b.table, base + 1124, 100));
    // Bytes of each field beyond its written length stay as they were.
    for (size_t off : {17u, 99u, 200u, 1123u, 1224u, 3171u})
      EXPECT_EQ(kFill, static_cast<unsigned char>(b.table[base + off]))
          << "offset " << off;
  }
  // The investor key fills 16 bytes and one zero.
  EXPECT_EQ(std::string(kInvestorFileKey) + '\0', Bytes(b.table, 3172, 17));
  // Nothing after the third entry.
  for (size_t i = 3 * 3172; i < b.table.size(); ++i)
    ASSERT_EQ(kFill, static_cast<unsigned char>(b.table[i])) << i;
}

TEST(GetNewProperty, AnyNullPointerWritesNothing) {
  for (int iNull = 0; iNull < 7; ++iNull) {
    SCOPED_TRACE(iNull);
    HostBuffers b;
    char* p[7] = {b.market.data(), b.module.data(),    b.version.data(),
                  b.fourth.data(), b.untouched.data(), b.code.data(),
                  b.table.data()};
    p[iNull] = nullptr;
    EXPECT_EQ(-1, GetNewProperty(p[0], p[1], p[2], p[3], p[4], p[5], p[6]));
    EXPECT_TRUE(b.AllUntouched());
  }
}

}  // namespace
