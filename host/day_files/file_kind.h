// What a list's file really is, told from its bytes alone before any of its
// records is judged: a compressed file or an archive, a web page, UTF-16,
// binary bytes, or text, and of text its line ends and, for a roster, the
// delimiter its lines use. One strict classification, shared by check's
// findings of a whole file and by the repair of a day, so that the two
// never disagree on what a file is.
//
// Strict: a file is called what it is only on evidence that admits nothing
// else (a format's signature at its start, a byte-order mark, UTF-16 that
// decodes cleanly); anything less stays text and is judged record by
// record.
#ifndef TAVRINK_HOST_DAY_FILES_FILE_KIND_H_
#define TAVRINK_HOST_DAY_FILES_FILE_KIND_H_

#include <cstdint>
#include <string>

enum FileForm {
  FILE_FORM_EMPTY,       // no bytes at all
  FILE_FORM_TEXT,        // text, in some 8-bit encoding (text_encoding.h)
  FILE_FORM_COMPRESSED,  // one compressed stream: gzip, bzip2, xz, zstd
  FILE_FORM_ARCHIVE,     // an archive of files: zip, 7z, rar
  FILE_FORM_HTML,        // a web page, such as a server's error page
  FILE_FORM_UTF16,       // UTF-16 text (with its mark, or decoding cleanly)
  FILE_FORM_BINARY,      // NUL bytes that are not UTF-16: no text at all
};

enum LineEnds {
  LINE_ENDS_NONE,   // one line, without a line end
  LINE_ENDS_LF,     // every line ends in LF (CR LF counts as LF)
  LINE_ENDS_CR,     // CR alone ends every line: no LF in the file
  LINE_ENDS_MIXED,  // LF ends most lines, a CR alone ends some
};

struct FileKind {
  FileForm eForm = FILE_FORM_EMPTY;
  // Of FILE_FORM_COMPRESSED and FILE_FORM_ARCHIVE: "gzip", "zip", ...
  const char* pFormat = "";
  // Of FILE_FORM_UTF16: its byte order, and whether a mark tells it.
  bool bBigEndian = false;
  bool bByteOrderMark = false;
  // Of FILE_FORM_TEXT (and FILE_FORM_HTML):
  LineEnds eLineEnds = LINE_ENDS_NONE;
  uint64_t nCrOnlyEnds = 0;  // line ends of CR alone
  uint64_t nLfEnds = 0;      // line ends with an LF (CR LF included)
  // Of a roster's FILE_FORM_TEXT: the byte that separates its fields, '\t'
  // as the format has it, or ',', ';' or '|' when the lines hold no tab and
  // the same number (one or more) of that byte in most of them (an export
  // as CSV); 0 when the lines hold neither.
  char cDelimiter = 0;
};

// The kind of a file's bytes; bRoster asks for the delimiter too (a member
// file is XML, whose commas mean nothing).
FileKind ClassifyFile(const std::string& strBytes, bool bRoster);

// "empty", "text", "compressed", "archive", "HTML page", "UTF-16",
// "binary": the form's name in findings.
const char* FileFormName(FileForm eForm);

// The bytes of UTF-16 text, without their byte-order mark, as UTF-8; false
// (and *pUtf8 as far as it came) at a unit that does not decode: an unpaired
// surrogate, or an odd byte at the end.
bool Utf16ToUtf8(const std::string& strBytes, bool bBigEndian,
                 std::string* pUtf8);

#endif  // TAVRINK_HOST_DAY_FILES_FILE_KIND_H_
