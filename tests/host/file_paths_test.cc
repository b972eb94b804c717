// How the host reads paths: one rule for absolute paths on every platform,
// bare file names loaded from the current folder, and the example found
// beside the program wherever the program is.
#include "host/day_files/file_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/host_platform.h"

namespace {

const std::string kSep(
    1, static_cast<char>(std::filesystem::path::preferred_separator));

TEST(FilePaths, AbsolutePaths) {
  struct Case {
    const char* pPath;
    bool bAbsolute;
  } const kCases[] = {
      {"/data/a.xml", true},
      {"\\data\\a.xml", true},
      {"C:\\data\\a.xml", true},
      {"c:/data", true},
      {"\\\\srv\\share", true},
      {"a.xml", false},
      {"day/a.xml", false},
      {"..\\a.xml", false},
      {"", false},
      {"1:x", false},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(c.bAbsolute, IsAbsolutePath(c.pPath)) << c.pPath;
}

TEST(FilePaths, JoinsRelativePathsToTheFolder) {
  EXPECT_EQ("/cfg" + kSep + "a" + kSep + "b.tsv",
            ResolveAgainstFolder("/cfg", "a/b.tsv"));
  // A folder that ends in a separator gets no second one.
  EXPECT_EQ("/cfg/b.tsv", ResolveAgainstFolder("/cfg/", "b.tsv"));
  EXPECT_EQ("", ResolveAgainstFolder("/cfg", ""));
  EXPECT_EQ("/x/b.tsv", ResolveAgainstFolder("/cfg", "/x/b.tsv"));
}

TEST(FilePaths, BareNamesLoadFromTheCurrentFolder) {
  EXPECT_EQ("." + kSep + "tavrink.so", AsLoadablePath("tavrink.so"));
  EXPECT_EQ("lib/tavrink.so", AsLoadablePath("lib/tavrink.so"));
  // The log library is looked for beside the module, wherever that is.
  const std::string strBeside = LogLibraryBeside("lib/tavrink.so");
  EXPECT_EQ("lib/", strBeside.substr(0, 4));
  EXPECT_EQ(std::string::npos, strBeside.find("tavrink"));
  EXPECT_EQ("." + kSep, LogLibraryBeside("tavrink.so").substr(0, 2));
}

// A package laid out as the operator gets it, and a source tree's example
// as a build names it: whichever exists is run, the package's first.
TEST(FilePaths, ExampleConfigBesideTheProgram) {
  namespace fs = std::filesystem;
  // A random suffix keeps test processes that run at once apart.
  const fs::path root =
      fs::temp_directory_path() /
      ("tavrink_example_config_" + std::to_string(std::random_device()()));
  fs::remove_all(root);
  const std::string strWith = (root / "with").string() + kSep;
  const std::string strWithout = (root / "without").string() + kSep;
  const std::string strSource = (root / "source.ini").string();
  for (const std::string& strFolder : {strWith, strWithout})
    fs::create_directories(strFolder + "tavrink-host");
  fs::create_directories(strWith + "examples");
  std::ofstream(strWith + "examples" + kSep + "tavrink.ini") << "[qarn]\n";
  std::ofstream(strSource) << "[qarn]\n";
  const std::string strExample = "examples" + kSep + "tavrink.ini";
  const std::string strMissing = (root / "missing.ini").string();

  struct Case {
    std::string strProgram;
    std::string strFallback;
    std::string strExpected;
  } const kCases[] = {
      {strWith + "tavrink-host" + kSep + "tavrink-host.exe", strSource,
       strWith + strExample},
      // A folder given with forward slashes, as argv[0] may be.
      {strWith + "tavrink-host/tavrink-host.exe", "", strWith + strExample},
      {strWithout + "tavrink-host" + kSep + "tavrink-host", strSource,
       strSource},
      // Nothing to run: the package's place, for the message that says so.
      {strWithout + "tavrink-host" + kSep + "tavrink-host", strMissing,
       strWithout + strExample},
      {strWithout + "tavrink-host" + kSep + "tavrink-host", "",
       strWithout + strExample},
      {"", strSource, strSource},
      {"", "", strExample},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(c.strExpected, ExampleConfigFor(c.strProgram, c.strFallback))
        << c.strProgram << " | " << c.strFallback;
  fs::remove_all(root);
}

// A folder named 行情運 in the system's code page. In GBK its last character
// ends in the byte of a backslash (D0 D0 C7 E9 DF 5C): that byte is part of
// the name, not a separator. A POSIX system's paths are UTF-8, where no
// byte of a longer character is below 0x80; there the same name must work
// as plainly.
TEST(FilePaths, FolderNamesOfTheSystemsCodePage) {
  const bool bGbk = PlatformIsPathLeadByte(0xDF);
  const std::string strName = bGbk ? "\xD0\xD0\xC7\xE9\xDF\x5C"
                                   : "\xE8\xA1\x8C\xE6\x83\x85\xE9\x81\x8B";
  const std::string strFolder = "/data/" + strName;
  EXPECT_EQ(5u, LastSeparatorOf(strFolder));
  EXPECT_EQ(strFolder.size(), LastSeparatorOf(strFolder + "/day.ini"));
  EXPECT_EQ(strFolder + kSep + "a.tsv",
            ResolveAgainstFolder(strFolder, "a.tsv"));
  EXPECT_EQ(strFolder, FolderOf(strFolder + "/day.ini"));
  EXPECT_EQ(strFolder + kSep + "b.tsv",
            ResolveAgainstFolder(FolderOf(strFolder + "/day.ini"), "b.tsv"));
  // A bare name of such characters is loaded from the current folder.
  EXPECT_EQ("." + kSep + strName + ".dll", AsLoadablePath(strName + ".dll"));
  if (!bGbk) return;
  // Names whose every character ends in the byte of a backslash (誠錦淺),
  // and one between two separators.
  EXPECT_EQ(std::string::npos, LastSeparatorOf("\xD5\x5C\xE5\x5C\x9C\x5C"));
  EXPECT_EQ(4u, LastSeparatorOf("a\\\xDF\x5C/b"));
  EXPECT_EQ(2u, LastSeparatorOf("C:\\" + strName));
}

}  // namespace
