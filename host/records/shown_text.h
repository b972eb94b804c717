// Texts shown as a person reads them: GBK bytes, UTF-8 bytes and the
// system's paths as UTF-8, nothing dropped (bytes that are no character as
// "\xHH"), control characters made visible, and the small helpers the
// comparisons share. Every text the host program shows goes through here.
#ifndef TAVRINK_HOST_RECORDS_SHOWN_TEXT_H_
#define TAVRINK_HOST_RECORDS_SHOWN_TEXT_H_

#include <cstddef>
#include <string>

// GBK bytes as UTF-8 for display. Bytes that are not valid GBK are kept
// visible as "\xHH" and bInvalid is set: nothing is dropped.
struct ShownText {
  std::string strUtf8;
  bool bInvalid = false;
};
ShownText ShowGbk(const std::string& strBytes);

// strText with its control characters (below 0x20, and 0x7F) written as
// "\xHH": a text from a data file shown on a terminal can then neither move
// the cursor nor change colours, and a table stays aligned. JSON needs no
// such care: its writer escapes them.
std::string EscapeControls(const std::string& strText);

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

// True when strText begins with strStart.
bool StartsWith(const std::string& strText, const std::string& strStart);

#endif  // TAVRINK_HOST_RECORDS_SHOWN_TEXT_H_
