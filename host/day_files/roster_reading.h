// The host's own reading of a roster file (investors, traders) by the
// file format's rules: a line ends at a line feed, and the text from its
// last carriage return on is not part of it (so CR LF and LF lines read
// alike); an empty line is no record; fields are separated by single tabs.
#ifndef TAVRINK_HOST_DAY_FILES_ROSTER_READING_H_
#define TAVRINK_HOST_DAY_FILES_ROSTER_READING_H_

#include <cstdint>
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

// When the last record of the bytes has no line feed after it, the number
// of records (its own among them); otherwise 0. The module holds such a
// line back a moment: the writer may not have finished it.
uint64_t OpenLastLine(const std::string& strBytes,
                      const std::vector<RosterLine>& vecLines);
// The same of the file at strPath, read a piece at a time (no copy of a
// large file in memory); 0 when it cannot be read.
uint64_t OpenLastLineOfFile(const std::string& strPath);

// The fields of a line, split at every tab: n tabs give n + 1 fields.
std::vector<std::string> SplitFields(std::string_view strLine);

#endif  // TAVRINK_HOST_DAY_FILES_ROSTER_READING_H_
