// How the host reads paths: one rule for absolute paths on every platform,
// and bare file names loaded from the current folder.
#include "host/day_files/file_paths.h"

#include <gtest/gtest.h>

#include <filesystem>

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

}  // namespace
