// What a file is, from its bytes: each form on its evidence alone, and text
// that merely resembles one of them staying text.
#include "host/day_files/file_kind.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The length is given because many samples hold NUL bytes, at which a string made from the bare
// pointer would end. Some literals are split since a hex escape takes in every hex digit after it:
// "\x00" followed by 1 in one literal would be a single escape.
std::string Bytes(const char* p, size_t n) { return std::string(p, n); }

// Each form has near misses beside it. Zeros alone do not make UTF-16: the length must be even and
// the units must decode to text, so the 5-byte sample, the one giving control characters and the
// one with an unpaired surrogate are all binary.
TEST(FileKind, FormsByTheirEvidence) {
  struct Case {
    const char* pName;
    std::string strBytes;
    FileForm eForm;
    // Set for compressed files and archives only; an empty string, not null, for every other form.
    const char* pFormat;
  } const kCases[] = {
      {"nothing", "", FILE_FORM_EMPTY, ""},
      {"a roster line", "I1\tA1\tname\t1\n", FILE_FORM_TEXT, ""},
      {"gzip", Bytes("\x1F\x8B\x08\x00\x00\x00", 6), FILE_FORM_COMPRESSED,
       "gzip"},
      {"bzip2", "BZh91AY&SY", FILE_FORM_COMPRESSED, "bzip2"},
      {"xz",
       Bytes("\xFD"
             "7zXZ\x00\x00",
             7),
       FILE_FORM_COMPRESSED, "xz"},
      {"zip", Bytes("PK\x03\x04\x14\x00", 6), FILE_FORM_ARCHIVE, "zip"},
      {"an empty zip", Bytes("PK\x05\x06\x00\x00", 6), FILE_FORM_ARCHIVE,
       "zip"},
      {"\"BZ\" as text", "BZh is a name\n", FILE_FORM_TEXT, ""},
      {"\"PK\" as text", "PK01\tA1\tname\t1\n", FILE_FORM_TEXT, ""},
      {"a server's error page",
       "<!DOCTYPE html>\n<html><body>404 Not Found</body></html>\n",
       FILE_FORM_HTML, ""},
      {"a page without a document type", "\r\n  <HTML>\n<HEAD>", FILE_FORM_HTML,
       ""},
      {"a page as XML", "<?xml version=\"1.0\"?>\n<!-- x --><html/>",
       FILE_FORM_HTML, ""},
      {"an element named htmlx", "<htmlx><Member/></htmlx>", FILE_FORM_TEXT,
       ""},
      {"a member file", "<?xml version=\"1.0\"?><Root><Member/></Root>",
       FILE_FORM_TEXT, ""},
      {"UTF-16 with its mark",
       Bytes("\xFF\xFEI\x00"
             "1\x00",
             6),
       FILE_FORM_UTF16, ""},
      {"UTF-16 LE without a mark",
       Bytes("I\x00"
             "1\x00\t\x00\n\x00",
             8),
       FILE_FORM_UTF16, ""},
      {"UTF-16 BE without a mark",
       Bytes("\x00I\x00"
             "1\x00\n",
             6),
       FILE_FORM_UTF16, ""},
      {"a NUL in a line", Bytes("I1\tA1\x00\tname\n", 12), FILE_FORM_BINARY,
       ""},
      {"NUL bytes of an odd length",
       Bytes("I\x00"
             "1\x00\n",
             5),
       FILE_FORM_BINARY, ""},
      {"zeros that decode to control characters", Bytes("\x01\x00\x02\x00", 4),
       FILE_FORM_BINARY, ""},
      {"an unpaired surrogate",
       Bytes("A\x00\x00\xD8"
             "B\x00",
             6),
       FILE_FORM_BINARY, ""},
  };
  for (const Case& c : kCases) {
    const FileKind kind = ClassifyFile(c.strBytes, true);
    EXPECT_EQ(c.eForm, kind.eForm) << c.pName;
    EXPECT_STREQ(c.pFormat, kind.pFormat) << c.pName;
  }
}

// The mark decides the order when there is one. Without it the place of the zeros does: in 00 I 00
// \n they come first in each pair, so the high byte leads.
TEST(FileKind, Utf16ByteOrder) {
  EXPECT_FALSE(ClassifyFile(Bytes("\xFF\xFEI\x00", 4), true).bBigEndian);
  EXPECT_TRUE(ClassifyFile(Bytes("\xFE\xFF\x00I", 4), true).bBigEndian);
  EXPECT_TRUE(ClassifyFile(Bytes("\x00I\x00\n", 4), true).bBigEndian);
  const FileKind marked = ClassifyFile(Bytes("\xFF\xFEI\x00", 4), true);
  EXPECT_TRUE(marked.bByteOrderMark);
}

// The caller states the byte order, and a leading mark is left out of the result. The units D83D
// and DE00 join into one character of four UTF-8 bytes; a first half followed by A, or an odd
// number of bytes, makes the decoding fail.
TEST(FileKind, Utf16Text) {
  struct Case {
    std::string strBytes;
    bool bBigEndian;
    bool bDecodes;
    std::string strUtf8;
  } const kCases[] = {
      {Bytes("\xFF\xFEI\x00\x2D\x4E\n\x00", 8), false, true, "I中\n"},
      {Bytes("\x4E\x2D\x00\n", 4), true, true, "中\n"},
      {Bytes("\x3D\xD8\x00\xDE", 4), false, true, "\xF0\x9F\x98\x80"},
      {Bytes("\x3D\xD8"
             "A\x00",
             4),
       false, false, ""},
      {Bytes("A\x00"
             "B",
             3),
       false, false, "A"},
  };
  for (const Case& c : kCases) {
    std::string strUtf8;
    EXPECT_EQ(c.bDecodes, Utf16ToUtf8(c.strBytes, c.bBigEndian, &strUtf8));
    // On failure only the return value counts; what was written to strUtf8 by then is not
    // compared.
    if (c.bDecodes) {
      EXPECT_EQ(c.strUtf8, strUtf8);
    }
  }
}

// CR LF counts as an LF end, so only a CR without an LF after it adds to nCrOnlyEnds:
// "a\r\nb\rc\n" has one of them next to two LF ends and is mixed.
TEST(FileKind, LineEnds) {
  struct Case {
    const char* pBytes;
    LineEnds eLineEnds;
    uint64_t nCrOnly;
  } const kCases[] = {
      {"one line", LINE_ENDS_NONE, 0}, {"a\nb\n", LINE_ENDS_LF, 0},
      {"a\r\nb\r\n", LINE_ENDS_LF, 0}, {"a\rb\rc", LINE_ENDS_CR, 2},
      {"a\rb\r", LINE_ENDS_CR, 2},     {"a\r\nb\rc\n", LINE_ENDS_MIXED, 1},
  };
  for (const Case& c : kCases) {
    const FileKind kind = ClassifyFile(c.pBytes, true);
    EXPECT_EQ(c.eLineEnds, kind.eLineEnds) << c.pBytes;
    EXPECT_EQ(c.nCrOnly, kind.nCrOnlyEnds) << c.pBytes;
  }
}

// Tabs win even where a name holds commas. Another delimiter needs to run through the lines: one
// line of five with a comma gives 0, meaning none found, and spaces are not taken for one. Lines
// ended by CR alone are told apart here too.
TEST(FileKind, RosterDelimiter) {
  struct Case {
    const char* pName;
    const char* pBytes;
    char cDelimiter;
  } const kCases[] = {
      {"tabs", "I1\tA1\tn\t1\nI2\tA1\tn\t1\n", '\t'},
      {"tabs, and commas in names", "I1\tA1\ta,b,c\t1\nI2\tA1\tn\t1\n", '\t'},
      {"CSV", "I1,A1,n,1\nI2,A1,n,1\nI3,A1,n,1\n", ','},
      {"CSV with CR LF", "I1,A1,n,1\r\nI2,A1,n,1\r\n", ','},
      {"CSV with CR alone", "I1;A1;n\rI2;A1;n\r", ';'},
      {"semicolons", "I1;A1;n;1\nI2;A1;n;1\n", ';'},
      {"spaces for tabs", "I1 A1 n 1\nI2 A1 n 1\n", 0},
      {"commas in a few names", "I1 a,b\nI2 n\nI3 n\nI4 n\nI5 n\n", 0},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(c.cDelimiter, ClassifyFile(c.pBytes, true).cDelimiter) << c.pName;
  // A member file is XML: its commas are no delimiter.
  EXPECT_EQ(0, ClassifyFile("a,b,c\nd,e,f\n", false).cDelimiter);
}

}  // namespace
