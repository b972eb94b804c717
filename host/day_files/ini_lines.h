// INI text read through the INI library one line at a time, so that every
// section, entry and fault is known by its line: the library itself reports
// no line numbers, and passes over a line it cannot read without a word.
//
// Lines end at "\n", "\r\n" or a lone "\r", as the library ends them; a
// UTF-8 byte-order mark at the start of the text is skipped. Within a line
// the library's rules hold: "[name]" opens a section (spaces around the name
// removed, anything after the "]" ignored); "key = value" gives a value,
// split at the first "=", with spaces and tabs around key and value removed
// and quotes kept; a line whose first character other than a space or a tab
// is ";" or "#" is a comment. Added here, for the comments that the
// configuration files write after values: a ";" that starts a value or
// follows a space or a tab in it starts a comment, dropped with the spaces
// before it. Bytes above 0x7F pass
// through untouched (none of these characters is ever the second byte of a
// GBK character).
#ifndef TAVRINK_HOST_DAY_FILES_INI_LINES_H_
#define TAVRINK_HOST_DAY_FILES_INI_LINES_H_

#include <string>
#include <vector>

struct IniLine {
  enum Kind {
    BLANK,      // empty, spaces only, or a comment
    SECTION,    // opens the section strName
    ENTRY,      // strName = strValue
    MALFORMED,  // none of these: the library makes nothing of it
    ZERO_BYTE,  // holds a zero byte, which would silently cut it short
  };
  Kind eKind = BLANK;
  int iNumber = 0;  // from 1
  std::string strName;
  std::string strValue;
  std::string strText;  // the line as written, without its line end
};

// Appends the lines of strText to *pLines, in order. Returns false only
// when the library finds no memory for a line; the lines before it are then
// in *pLines.
bool ReadIniLines(const std::string& strText, std::vector<IniLine>* pLines);

#endif  // TAVRINK_HOST_DAY_FILES_INI_LINES_H_
