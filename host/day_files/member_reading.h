// The host's own reading of a member file, as the module reads it: the
// member elements from the first "Member" on (each later sibling counts as
// one, whatever its name), with the texts of their first MemberID,
// MemberShortName and MemberName children and the line each begins on. Read
// with the module's own XML reader, so that a file the module refuses is
// refused here at the same place and for the same reason.
#ifndef TAVRINK_HOST_DAY_FILES_MEMBER_READING_H_
#define TAVRINK_HOST_DAY_FILES_MEMBER_READING_H_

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

// Reads the member file whose bytes the caller has read as strBytes, as the
// module reads the file (line ends, its text up to the first zero byte).
MemberReading ReadMemberFile(const std::string& strBytes);

#endif  // TAVRINK_HOST_DAY_FILES_MEMBER_READING_H_
