// The host's own reading of a member file, as the module reads it: the
// member elements from the first "Member" on (each later sibling counts as
// one, whatever its name), with the texts of their first MemberID,
// MemberShortName and MemberName children and the line each begins on. Read
// with the module's own XML reader, so that a file the module refuses is
// refused here at the same place and for the same reason.
#ifndef TAVRINK_HOST_DAY_FILES_MEMBER_READING_H_
#define TAVRINK_HOST_DAY_FILES_MEMBER_READING_H_

#include <cstdint>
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

// An element written with another case than the module's name for it: the
// module's names are case-sensitive, so it reads nothing of the element.
struct NameSlip {
  int iLine = 0;           // where it is first written so
  std::string strWritten;  // "member", "MemberId"
  const char* pExpected;   // "Member", "MemberID"
  uint64_t nTimes = 0;     // elements written so
};

struct MemberReading {
  bool bRead = false;  // parsed, with a root element
  // Why not: the parser's description (with iErrorLine and iErrorColumn,
  // 1-based, when it gave them), or the host's own reason.
  std::string strError;
  int iErrorLine = 0;
  int iErrorColumn = 0;
  std::vector<MemberElement> vecElements;
  // The names that differ from the module's only by case: of the root's
  // children when none is a "Member", and of the members' children where a
  // member lacks the child of the module's name.
  std::vector<NameSlip> vecSlips;
};

// Reads the member file whose bytes the caller has read as strBytes, as the
// module reads the file (line ends, its text up to the first zero byte).
MemberReading ReadMemberFile(const std::string& strBytes);

#endif  // TAVRINK_HOST_DAY_FILES_MEMBER_READING_H_
