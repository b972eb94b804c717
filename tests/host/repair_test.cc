// repair's parts that no made day shows one by one: the inflater's faults,
// and the configuration of a copy written line for line.
#include <gtest/gtest.h>

#include <string>

#include "host/repair/gzip_inflate.h"
#include "host/repair/ini_copy.h"

namespace {

// Two hex digits make one byte, so "1f8b" gives 0x1f 0x8b. Digits std::stoi cannot read, such as
// "zz", make it throw; the constants below are built before main, so a bad one would end the
// program before any test runs.
std::string FromHex(const std::string& strHex) {
  std::string strBytes;
  // A last digit without a partner is dropped, and an empty string gives no bytes.
  for (size_t i = 0; i + 1 < strHex.size(); i += 2)
    strBytes.push_back(
        static_cast<char>(std::stoi(strHex.substr(i, 2), nullptr, 16)));
  return strBytes;
}

// "hello hello hello\n", compressed with a back reference; and "hi\n" with
// the file's name in its header.
const std::string kHello =
    FromHex("1f8b0800000000000203cb48cdc9c957c840905c003b7c8adf12000000");
const std::string kNamed =
    FromHex("1f8b08080000000002ff612e74787400cbc8e402007a7a6fed03000000");

struct GunzipCase {
  const char* pName;
  std::string strGzip;
  // Largest output accepted, itself included: the 18-byte hello text passes at 18 and is refused
  // at 17.
  size_t nMax;
  GunzipResult eResult;
  const char* pOut;  // or the reason's start
};

TEST(Gunzip, InflatesWholeOrSaysWhy) {
  std::string strFlipped = kHello;
  // A gzip member ends with four bytes of CRC and four of length, so the sixth byte from the end
  // is the third of the CRC.
  strFlipped[strFlipped.size() - 6] ^= 1;  // a byte of its CRC
  std::string strData = kHello;
  // The header here takes ten bytes, so index 12 is the third compressed byte.
  strData[12] ^= 0x40;  // a byte of its compressed data
  const GunzipCase cases[] = {
      {"back reference", kHello, 1000, GUNZIP_DONE, "hello hello hello\n"},
      {"named", kNamed, 1000, GUNZIP_DONE, "hi\n"},
      {"two members", kNamed + kHello, 1000, GUNZIP_DONE,
       "hi\nhello hello hello\n"},
      {"at its bound", kHello, 18, GUNZIP_DONE, "hello hello hello\n"},
      {"past its bound", kHello, 17, GUNZIP_TOO_LARGE,
       "it decompresses to more than 17 bytes"},
      {"cut in its trailer", kHello.substr(0, kHello.size() - 3), 1000,
       GUNZIP_DAMAGED, "its compressed data is damaged (cut short)"},
      {"cut in its data", kHello.substr(0, 14), 1000, GUNZIP_DAMAGED,
       "its compressed data is damaged"},
      {"its CRC", strFlipped, 1000, GUNZIP_DAMAGED,
       "its compressed data is damaged (its length or CRC"},
      {"its data", strData, 1000, GUNZIP_DAMAGED,
       "its compressed data is damaged"},
      {"bytes after it", kHello + "xyz", 1000, GUNZIP_DAMAGED,
       "its compressed data is damaged"},
  };
  for (const GunzipCase& c : cases) {
    SCOPED_TRACE(c.pName);
    std::string strOut, strError;
    EXPECT_EQ(c.eResult, Gunzip(c.strGzip, c.nMax, &strOut, &strError));
    if (c.eResult == GUNZIP_DONE) {
      EXPECT_EQ(c.pOut, strOut);
    } else {
      // rfind from position 0 can match only at the start, so the rest of the reason may vary.
      EXPECT_EQ(0u, strError.rfind(c.pOut, 0)) << strError;
      // A refusal leaves no partial output, even when a whole member came before the fault, as
      // with "xyz" after kHello.
      EXPECT_TRUE(strOut.empty());
    }
  }
}

struct IniCase {
  const char* pName;
  const char* pText;
  const char* pMember;  // the new values; "" leaves a list alone
  const char* pInvestor;
  bool bDone;
  const char* pCopy;
};

TEST(CopyIniText, WritesOnlyTheListsValues) {
  // In the first case d/m.xml becomes m.xml while the byte order mark, spacing, comment, line ends
  // and the same key under [other] stay. The last case is refused because its text has no
  // bondinvestorinfo line to take i.tsv.
  const IniCase cases[] = {
      {"values and nothing else",
       "\xEF\xBB\xBF[qarn]\r\nbondmbrinfo = d/m.xml ; comment\r\n"
       "bondinvestorinfo=C:\\x\\i.tsv\r\n[other]\r\nbondmbrinfo = keep\r\n",
       "m.xml", "i.tsv", true,
       "\xEF\xBB\xBF[qarn]\r\nbondmbrinfo = m.xml ; comment\r\n"
       "bondinvestorinfo=i.tsv\r\n[other]\r\nbondmbrinfo = keep\r\n"},
      {"a template kept", "[qarn]\nbondmbrinfo = /a/bYYYYMMDD.xml\n",
       "bYYYYMMDD.xml", "", true, "[qarn]\nbondmbrinfo = bYYYYMMDD.xml\n"},
      {"a list not written", "[qarn]\nbondmbrinfo = m.xml\n", "m.xml", "i.tsv",
       false, ""},
  };
  for (const IniCase& c : cases) {
    SCOPED_TRACE(c.pName);
    // One value per list; the third is empty in every case, so that list is left alone.
    const std::string strValues[kListCount] = {c.pMember, c.pInvestor, ""};
    std::string strCopy, strError;
    EXPECT_EQ(c.bDone, CopyIniText(c.pText, strValues, &strCopy, &strError))
        << strError;
    // After a refusal the copy is not compared, so pCopy counts only when bDone is true.
    if (c.bDone) {
      EXPECT_EQ(c.pCopy, strCopy);
    }
  }
}

}  // namespace
