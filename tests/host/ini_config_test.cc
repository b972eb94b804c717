// The INI configuration object: what the module gets for its lookups, how
// file paths are read, and how a file that cannot be read is reported.
#include "host/day_files/ini_config.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "host_link/wire.h"

namespace {

// The platform's own separator as a string, for the expected paths. The cast is needed because
// preferred_separator is a wchar_t on Windows.
const std::string kSep(
    1, static_cast<char>(std::filesystem::path::preferred_separator));

// Loads a text as if it were the file t.ini in the folder /base; the name returns in the notes and
// errors, the folder in front of relative file paths. It uses EXPECT because a fatal ASSERT cannot
// be used in a function that returns a value.
CIniConfig Loaded(const std::string& strText) {
  CIniConfig config;
  std::string strError;
  EXPECT_TRUE(config.LoadText(strText, "t.ini", "/base", &strError))
      << strError;
  return config;
}

// The text spells the sections and keys out while the lookups use the constants of wire.h, so a
// change to either side alone fails here. The lookup of check_init_date has the default 7 to show
// that the 0 comes from the file.
TEST(IniConfig, AnswersTheModulesLookupsWithTheirDefaults) {
  CIniConfig config = Loaded(
      "[exchange_enable]\n"
      "tavrink.dll_2_enable = 1\n"
      "[init_date]\n"
      "check_init_date=0\n"
      "1 = 20201105   ; the trading date\n"
      "[qarn]\n"
      "bondtradeinfo =\n");
  EXPECT_EQ(1, config.GetConfigInt(kEnableSection, kEnableKey, 0));
  EXPECT_EQ(0, config.GetConfigInt(kInitDateSection, kCheckDateKey, 7));
  EXPECT_STREQ("20201105",
               config.GetConfigString(kInitDateSection, kTradingDateKey, ""));
  // A key given without a value is configured as empty, not absent.
  EXPECT_STREQ("",
               config.GetConfigString(kFileSection, kTraderFileKey, "dflt"));
  // Absent keys and sections give the caller's default, case counts.
  const char* pDefault = "dflt";
  // Both sides are char pointers, so this asks for the caller's own pointer back and not merely
  // for equal text.
  EXPECT_EQ(pDefault,
            config.GetConfigString(kFileSection, kMemberFileKey, pDefault));
  EXPECT_EQ(pDefault, config.GetConfigString("QARN", kTraderFileKey, pDefault));
  EXPECT_EQ(-5, config.GetConfigInt(kEnableSection, "other", -5));
  EXPECT_TRUE(config.TakeNotes().empty());
}

// The whole value has to be a number that fits an int: "1x" and "1 2" are refused although they
// begin with one, and 2147483648 is one above the largest int. A refused value gives the default 9
// and a note. An empty value counts as refused here, whereas the string lookup returns it as
// empty.
TEST(IniConfig, IntegerValues) {
  struct Case {
    const char* pValue;
    int iExpected;  // with the default 9
    bool bNote;
  } const kCases[] = {
      {"1", 1, false},
      {"-3", -3, false},
      {"+2", 2, false},
      {"0", 0, false},
      {"2147483647", 2147483647, false},
      {"yes", 9, true},
      {"1x", 9, true},
      {"", 9, true},
      {"2147483648", 9, true},
      {"1 2", 9, true},
  };
  for (const Case& c : kCases) {
    CIniConfig config = Loaded(std::string("[s]\nk = ") + c.pValue + "\n");
    EXPECT_EQ(c.iExpected, config.GetConfigInt("s", "k", 9)) << c.pValue;
    // The note arises from the lookup above, since only a lookup shows that the value is wanted as
    // an integer. Taking the notes also empties the list, which the second check below relies on.
    const std::vector<std::string> vecNotes = config.TakeNotes();
    EXPECT_EQ(c.bNote ? 1u : 0u, vecNotes.size()) << c.pValue;
    // Asked again, the value is not noted twice.
    config.GetConfigInt("s", "k", 9);
    EXPECT_TRUE(config.TakeNotes().empty()) << c.pValue;
  }
}

// A relative path is joined to /base with the platform's separators, so the slash in
// "day/a_YYYYMMDD.tsv" may change while the date letters stay as written. Drive and double
// backslash paths count as absolute on Linux too and are left alone.
TEST(IniConfig, FilePathsAreTakenFromTheConfigurationsFolder) {
  struct Case {
    const char* pValue;
    std::string strExpected;
  } const kCases[] = {
      {"a.xml", "/base" + kSep + "a.xml"},
      {"day/a_YYYYMMDD.tsv", "/base" + kSep + "day" + kSep + "a_YYYYMMDD.tsv"},
      {"/data/a.xml", "/data/a.xml"},
      {"C:\\data\\a.xml", "C:\\data\\a.xml"},
      {"\\\\server\\share\\a.xml", "\\\\server\\share\\a.xml"},
  };
  for (const Case& c : kCases) {
    const std::string strValue = c.pValue;
    CIniConfig config = Loaded("[qarn]\nbondmbrinfo = " + strValue +
                               "\nbondinvestorinfo = " + strValue +
                               "\nbondtradeinfo = " + strValue +
                               "\n[other]\nbondmbrinfo = " + strValue + "\n");
    for (const char* pKey : {kMemberFileKey, kInvestorFileKey, kTraderFileKey})
      EXPECT_EQ(c.strExpected, config.GetConfigString(kFileSection, pKey, ""))
          << pKey << " = " << strValue;
    // Only the module's file keys hold paths.
    EXPECT_EQ(strValue, config.GetConfigString("other", kMemberFileKey, ""));
  }
}

TEST(IniConfig, ValuesKeepTheirBytes) {
  // A GBK path (the system's code page on the target) reaches the module
  // as written; a backslash as second byte of a character stays too.
  const std::string strPath = "/d/\xd6\xd0\x5c\xce\xc4.xml";
  // The path begins with a slash and so is absolute: it is not joined to /base, and no byte of it
  // may be altered, the 0x5c in the middle included.
  CIniConfig config = Loaded("[qarn]\nbondmbrinfo = " + strPath + "\n");
  EXPECT_EQ(strPath, config.GetConfigString(kFileSection, kMemberFileKey, ""));
}

// A semicolon starts a comment only at the start of a line or value or after white space, so "a;b"
// stays whole and "v\t;c" gives "v". A hash does so only at the start of a line, which keeps "a
// #b". A section that appears again is continued, and keys before the first section are found
// under the empty name.
TEST(IniConfig, LinesAsTheLibraryReadsThem) {
  struct Case {
    const char* pWhat;
    std::string strText;
    const char* pSection;
    const char* pKey;
    std::string strExpected;
  } const kCases[] = {
      {"a line of any length", "[s]\nk = " + std::string(5000, 'x') + "\n", "s",
       "k", std::string(5000, 'x')},
      {"indented lines", "  [s]\n\t k = v\n", "s", "k", "v"},
      {"spaces around the section name", "[ s ] ; note\nk = v\n", "s", "k",
       "v"},
      {"comment after a tab", "[s]\nk = v\t;c\n", "s", "k", "v"},
      {"comment alone", "[s]\nk = ; c\n", "s", "k", ""},
      {"semicolon inside a value", "[s]\nk = a;b\n", "s", "k", "a;b"},
      {"hash inside a value", "[s]\nk = a #b\n", "s", "k", "a #b"},
      {"quotes kept", "[s]\nk = \"a b\"\n", "s", "k", "\"a b\""},
      {"split at the first equals sign", "[s]\nk = a = b\n", "s", "k", "a = b"},
      {"comment lines of both kinds", "# a\n[s]\n  ; b\nk = v\n", "s", "k",
       "v"},
      {"keys before any section", "k = v\n[s]\n", "", "k", "v"},
      {"last line without a line end", "[s]\nk = v", "s", "k", "v"},
      {"old Mac line ends", "[s]\rk = v\r", "s", "k", "v"},
      {"a section given twice", "[s]\na = 1\n[t]\n[s]\nk = v\n", "s", "k", "v"},
  };
  for (const Case& c : kCases) {
    CIniConfig config = Loaded(c.strText);
    // The default "d" is none of the expected values, so a key that was not found cannot pass for
    // a right answer.
    EXPECT_EQ(c.strExpected, config.GetConfigString(c.pSection, c.pKey, "d"))
        << c.pWhat;
  }
}

TEST(IniConfig, MalformedTextNamesTheLine) {
  struct Case {
    const char* pWhat;
    std::string strText;
    std::string strError;
  } const kCases[] = {
      {"no equals sign", "[qarn]\n; fine\nbondmbrinfo\n",
       "t.ini:3: neither a [section], a key = value line nor a "
       "comment: bondmbrinfo"},
      {"a colon for an equals sign", "[qarn]\nbondmbrinfo: a.xml\n",
       "t.ini:2: neither a [section], a key = value line nor a comment: "
       "bondmbrinfo: a.xml (write key = value)"},
      {"unclosed section", "[qarn\nbondmbrinfo = a\n", "t.ini:1: neither"},
      {"no key", "[qarn]\n = a.xml\n", "t.ini:2: neither"},
      {"repeated key",
       "[qarn]\nbondmbrinfo = a\n[x]\n[qarn]\nbondmbrinfo = b\n",
       "t.ini:5: [qarn] bondmbrinfo is given a second time (first on line 2)"},
      {"indented continuation", "[qarn]\nbondmbrinfo = a\n  b.xml\n",
       "t.ini:3: neither a [section], a key = value line nor a comment:   "
       "b.xml"},
      {"a zero byte cutting a value short",
       std::string("[qarn]\nbondmbrinfo = a\0.xml\n", 28),
       "t.ini:2: holds a zero byte"},
      {"line ends of every kind counted", "[s]\r\nk = a\rk = b\n",
       "t.ini:3: [s] k is given a second time (first on line 2)"},
      {"the first fault named", "bad\n[s]\nk = a\nk = b\n", "t.ini:1: neither"},
  };
  for (const Case& c : kCases) {
    // A good text goes in first, so that the lookup at the end also shows that a failed load drops
    // what was there before: the answer is "d" and not "before".
    CIniConfig config = Loaded("[qarn]\nbondmbrinfo = before\n");
    std::string strError;
    EXPECT_FALSE(config.LoadText(c.strText, "t.ini", "/base", &strError))
        << c.pWhat;
    // Position 0 means that the message begins with the expected text, so a row may give just the
    // start, such as "t.ini:1: neither".
    EXPECT_EQ(0u, strError.find(c.strError)) << c.pWhat << ": " << strError;
    EXPECT_STREQ("d", config.GetConfigString(kFileSection, kMemberFileKey, "d"))
        << c.pWhat << ": nothing of a rejected file is kept";
  }
}

// These notes are there after loading, before any lookup. They are expected by section name,
// exchange_enable before init_date before qarn, although the text has qarn first. A key close to a
// known one gets a suggestion and "something" gets none; other.dll_7_enable and the section
// [elsewhere] are passed over.
TEST(IniConfig, PointsOutKeysTheModuleDoesNotRead) {
  CIniConfig config = Loaded(
      "[qarn]\nbondmbrinfo = a\nbondtraderinfo = b\nsomething = c\n"
      "[exchange_enable]\ntavrink.dll_2_enabled = 1\nother.dll_7_enable = 1\n"
      "[init_date]\ncheck_init_dates = 1\n"
      "[elsewhere]\nbondtraderinfo = b\n");
  const std::vector<std::string> vecNotes = config.TakeNotes();
  const std::vector<std::string> vecExpected = {
      "t.ini: [exchange_enable] tavrink.dll_2_enabled is not a key the module "
      "reads (did you mean tavrink.dll_2_enable?)",
      "t.ini: [init_date] check_init_dates is not a key the module reads (did "
      "you mean check_init_date?)",
      "t.ini: [qarn] bondtraderinfo is not a key the module reads (did you "
      "mean bondtradeinfo?)",
      "t.ini: [qarn] something is not a key the module reads",
  };
  EXPECT_EQ(vecExpected, vecNotes);
}

// Sections the module never reads because of their spelling, keys of the
// module's in the wrong one of its sections, and values in quotes, which
// the module gets with their quotes; other modules' sections say nothing.
TEST(IniConfig, PointsOutMisplacedSectionsKeysAndQuotes) {
  struct Case {
    const char* pText;
    const char* pNote;  // null: none
  } const kCases[] = {
      {"[QARN]\nbondmbrinfo = a\n",
       "t.ini: [QARN] is not a section the module reads (did you mean "
       "[qarn]?)"},
      {"[init-date]\ncheck_init_date = 1\n",
       "t.ini: [init-date] is not a section the module reads (did you mean "
       "[init_date]?)"},
      {"[exchange_enabled]\ntavrink.dll_2_enable = 1\n",
       "t.ini: [exchange_enabled] is not a section the module reads (did you "
       "mean [exchange_enable]?)"},
      {"[qarn]\ncheck_init_date = 1\n",
       "t.ini: [qarn] check_init_date: the module reads check_init_date from "
       "[init_date], not from [qarn]"},
      {"[qarn]\nbondmbrinfo = \"a.xml\"\n",
       "t.ini: [qarn] bondmbrinfo = \"a.xml\": the quotes are part of the "
       "value the module gets"},
      {"[init_date]\n1 = '20201105'\n",
       "t.ini: [init_date] 1 = '20201105': the quotes are part of the value "
       "the module gets"},
      {"[other_market]\nbondmbrinfo = a\n[hq]\nx = 1\n", nullptr},
      {"[qarn]\nbondmbrinfo = a \"b\" c\n", nullptr},
  };
  for (const Case& c : kCases) {
    CIniConfig config = Loaded(c.pText);
    const std::vector<std::string> vecNotes = config.TakeNotes();
    if (c.pNote == nullptr) {
      // front() is reached only when the expectation fails, which means that there is a note to
      // print; it is not evaluated on an empty list.
      EXPECT_TRUE(vecNotes.empty()) << c.pText << vecNotes.front();
    } else {
      // Comparing the whole list also rules out a second note: under [QARN] the section is named
      // once and its key is not reported as well.
      EXPECT_EQ(std::vector<std::string>{c.pNote}, vecNotes) << c.pText;
    }
  }
}

// Gives each test a folder of its own with a random suffix, so that test processes running at once
// do not meet, and removes it with its contents afterwards.
class IniFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    m_dir = std::filesystem::temp_directory_path() /
            ("tavrink_host_ini_" + std::to_string(rd()));
    std::filesystem::create_directories(m_dir);
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }
  // Writes in binary mode, so that the byte order mark and the line ends reach the disk exactly as
  // given, and returns the full path for Load.
  std::string Write(const std::string& strName, const std::string& strBytes) {
    const std::string strPath = (m_dir / strName).string();
    FILE* pFile = fopen(strPath.c_str(), "wb");
    fwrite(strBytes.data(), 1, strBytes.size(), pFile);
    fclose(pFile);
    return strPath;
  }
  std::filesystem::path m_dir;
};

// The mark has to be skipped, or the first line would not be read as the section [qarn]. A
// carriage return left on a line would show up in the path or spoil the integer.
TEST_F(IniFile, ReadsAFileWithBomAndCrLf) {
  const std::string strPath =
      Write("host.ini",
            "\xEF\xBB\xBF[qarn]\r\nbondmbrinfo = m.xml\r\n"
            "[exchange_enable]\r\ntavrink.dll_2_enable = 1\r\n");
  CIniConfig config;
  std::string strError;
  ASSERT_TRUE(config.Load(strPath, &strError)) << strError;
  // Load gets no folder from the caller: relative paths are taken from the folder of the
  // configuration file itself.
  EXPECT_EQ((m_dir / "m.xml").string(),
            config.GetConfigString(kFileSection, kMemberFileKey, ""));
  EXPECT_EQ(1, config.GetConfigInt(kEnableSection, kEnableKey, 0));
}

TEST_F(IniFile, UnreadableFileIsAnError) {
  CIniConfig config;
  std::string strError;
  const std::string strPath = (m_dir / "absent.ini").string();
  EXPECT_FALSE(config.Load(strPath, &strError));
  EXPECT_EQ("cannot read the configuration file " + strPath, strError);
}

}  // namespace
