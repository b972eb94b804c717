// The facts of the binary interface as literals, written here once more on
// purpose: every other test takes them from host_link/wire.h and the export
// list of host_link/host_api.h, so this is where a change to one of them
// shows as a change of what the host and the back end see. The linkers'
// export files are checked against the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host_link/host_api.h"
#include "host_link/wire.h"

namespace {

TEST(InterfaceFacts, ConfigurationKeys) {
  EXPECT_STREQ("qarn", kFileSection);
  EXPECT_STREQ("qarn", kMarketCode);
  EXPECT_STREQ("bondmbrinfo", kMemberFileKey);
  EXPECT_STREQ("bondinvestorinfo", kInvestorFileKey);
  EXPECT_STREQ("bondtradeinfo", kTraderFileKey);
  EXPECT_STREQ("exchange_enable", kEnableSection);
  EXPECT_STREQ("tavrink.dll_2_enable", kEnableKey);
  EXPECT_STREQ("init_date", kInitDateSection);
  EXPECT_STREQ("check_init_date", kCheckDateKey);
  EXPECT_STREQ("1", kTradingDateKey);
}

TEST(InterfaceFacts, MessagesAndRecords) {
  EXPECT_EQ(0, MESSAGE_KIND);
  EXPECT_EQ(8, RECORD_TAG);
  struct Case {
    const WireRecord* pRecord;
    int iFunctionNo;
    std::vector<std::string> vecNames;
  };
  const Case cases[] = {
      {&kMemberRecord, 112236, {"agency_no", "agency_name", "short_name"}},
      {&kInvestorRecord,
       112237,
       {"bond_investor_id", "bond_investor_type", "bond_investor_name",
        "agency_no"}},
      {&kTraderRecord, 112238, {"agency_no", "trader_id", "trader_name"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iFunctionNo);
    EXPECT_EQ(c.iFunctionNo, c.pRecord->iFunctionNo);
    ASSERT_EQ(static_cast<int>(c.vecNames.size()), c.pRecord->nFields);
    for (int i = 0; i < c.pRecord->nFields; ++i) {
      const WireField& field = c.pRecord->fields[i];
      EXPECT_EQ(c.vecNames[i], field.pName);
      EXPECT_EQ('S', field.cType);
      EXPECT_EQ(255, field.iWidth);
      EXPECT_EQ(4, field.iScale);
    }
  }
}

#define TAVRINK_EXPORT_NAME(name) #name,
const std::vector<std::string> kExportNames = {
    TAVRINK_EXPORT_LIST(TAVRINK_EXPORT_NAME)};
#undef TAVRINK_EXPORT_NAME

TEST(InterfaceFacts, ExportList) {
  const std::vector<std::string> expected = {
      "InitHQScan",       "ReleaseHQScan", "StartScan", "StopScan",
      "CallbackRegister", "DemandStock",   "RealCall",  "TimeCall",
      "GetNewProperty",   "SpecialDeal"};
  EXPECT_EQ(expected, kExportNames);
}

std::string ReadPluginFile(const char* pName) {
  std::ifstream in(std::string(TAVRINK_PLUGIN_DIR) + "/" + pName);
  EXPECT_TRUE(in) << pName;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// The .def: the names under EXPORTS, one a line.
TEST(InterfaceFacts, DefFileExportsTheList) {
  std::istringstream lines(ReadPluginFile("tavrink.def"));
  std::vector<std::string> vecNames;
  bool bExports = false;
  for (std::string strWord; lines >> strWord;) {
    if (strWord == "EXPORTS")
      bExports = true;
    else if (bExports)
      vecNames.push_back(strWord);
  }
  EXPECT_EQ(Sorted(kExportNames), Sorted(vecNames));
}

// The version script: the names "name;" under global:, and every other
// symbol local.
TEST(InterfaceFacts, VersionScriptExportsTheList) {
  const std::string strScript = ReadPluginFile("tavrink.map");
  const size_t nGlobal = strScript.find("global:");
  const size_t nLocal = strScript.find("local:");
  ASSERT_NE(std::string::npos, nGlobal);
  ASSERT_NE(std::string::npos, nLocal);
  EXPECT_NE(std::string::npos, strScript.find("*;", nLocal));
  std::istringstream words(strScript.substr(nGlobal + 7, nLocal - nGlobal - 7));
  std::vector<std::string> vecNames;
  for (std::string strWord; words >> strWord;) {
    ASSERT_EQ(';', strWord.back()) << strWord;
    strWord.pop_back();
    vecNames.push_back(strWord);
  }
  EXPECT_EQ(Sorted(kExportNames), Sorted(vecNames));
}

}  // namespace
