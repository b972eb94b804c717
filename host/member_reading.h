// The host's own reading of a member file, as the module reads it: the
// member elements from the first "Member" on (each later sibling counts as
// one, whatever its name), with the texts of their first MemberID,
// MemberShortName and MemberName children and the line each begins on. The
// XML parser stays behind this interface, in member_reading.cc alone.
#ifndef TAVRINK_HOST_MEMBER_READING_H_
#define TAVRINK_HOST_MEMBER_READING_H_

#include <string>
#include <vector>

// A child's text as the parser gives it (whitespace condensed, references
// decoded, UTF-8 bytes as in the file); bPresent false when the child is
// missing or has no text.
struct MemberText {
  bool bPresent = false;
  std::string strText;
};

struct MemberElement {
  int iLine = 0;           // 1-based line where the element begins
  std::string strElement;  // its name
  MemberText stId, stShortName, stName;
};

struct MemberReading {
  bool bRead = false;  // parsed, with a root element
  // Why not: the parser's description (with iErrorLine and iErrorColumn,
  // 1-based, when it gave them), or the host's own reason.
  std::string strError;
  int iErrorLine = 0;
  int iErrorColumn = 0;
  std::vector<MemberElement> vecElements;
};

// Elements nested deeper than this are not given to the parser, whose
// reading and freeing recurse once per level: a deeper file is refused.
const int kMaxMemberNesting = 100;

// Reads the member file at strPath, whose bytes the caller has read as
// strBytes (used for the nesting check before the parser sees the file).
MemberReading ReadMemberFile(const std::string& strPath,
                             const std::string& strBytes);

#endif  // TAVRINK_HOST_MEMBER_READING_H_
