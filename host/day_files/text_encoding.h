// What the bytes of a data file are, and its texts shown as UTF-8: the
// host's own reading of a day's files, independent of the module's.
#ifndef TAVRINK_HOST_DAY_FILES_TEXT_ENCODING_H_
#define TAVRINK_HOST_DAY_FILES_TEXT_ENCODING_H_

#include <cstddef>
#include <string>

// The name of what a file's bytes are: "empty", "ascii" (only bytes below
// 0x80: UTF-8 and GBK alike), "utf-8", "utf-8-bom" (UTF-8 after a
// byte-order mark), "utf-16" (a UTF-16 byte-order mark, or NUL bytes of
// UTF-16 text: file_kind.h), "binary" (other NUL bytes), "gbk" (GBK text
// that is not UTF-8) or "neither".
// UTF-8 is tried before GBK: Chinese UTF-8 text often pairs into valid GBK,
// GBK text seldom forms valid UTF-8.
const char* SniffEncoding(const std::string& strBytes);

// True for well-formed UTF-8 (no overlong forms, no surrogates, nothing
// above U+10FFFF).
bool IsUtf8(const char* p, size_t n);

// UTF-8 text for display: well-formed sequences as they are, every other
// byte as "\xHH"; *pInvalid (when given) tells whether there was one.
std::string ShowUtf8(const std::string& strBytes, bool* pInvalid = nullptr);

// strUtf8 as it reads after the module's conversion to GBK and back, with
// the platform converter the module uses: the same text when every
// character has a GBK form; otherwise with the converter's '?' or
// substitute in place of those that lack one (and of bytes that are not
// UTF-8).
std::string ThroughGbk(const std::string& strUtf8);

// A path or other text in the system's code page, as UTF-8: as it is when
// it is UTF-8 already (a POSIX system's paths), else read as GBK.
std::string ShowSystemText(const std::string& strBytes);

// The text without spaces (0x20 only) at its start and end.
std::string TrimSpaces(const std::string& strText);

#endif  // TAVRINK_HOST_DAY_FILES_TEXT_ENCODING_H_
