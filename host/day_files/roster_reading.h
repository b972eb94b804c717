// The host's own reading of a roster file (investors, traders) by the
// file format's rules: a line ends at a line feed, and the text from its
// last carriage return on is not part of it (so CR LF and LF lines read
// alike); an empty line is no record; fields are separated by single tabs.
#ifndef TAVRINK_HOST_DAY_FILES_ROSTER_READING_H_
#define TAVRINK_HOST_DAY_FILES_ROSTER_READING_H_

#include <string>
#include <string_view>
#include <vector>

struct RosterLine {
  int iLine = 0;             // 1-based line of the file
  std::string_view strText;  // in the bytes read
};

// The records of a roster file's bytes: its non-empty lines, in order, as
// views of strBytes (a roster runs to hundreds of thousands of lines, and
// a copy of each would take twice the file), which must outlive them.
std::vector<RosterLine> ReadRosterLines(const std::string& strBytes);

// The fields of a line, split at every tab: n tabs give n + 1 fields.
std::vector<std::string> SplitFields(std::string_view strLine);
// How many SplitFields gives, without making them.
size_t FieldCount(std::string_view strLine);

#endif  // TAVRINK_HOST_DAY_FILES_ROSTER_READING_H_
