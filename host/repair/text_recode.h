// A day's text put into the encoding its list must have, through the
// module's own code-page table (platform/platform.h, host_platform.h) and
// read back: a conversion is taken only when reading its result back gives
// the text it came from to the byte, so that no character is replaced by a
// best-fit substitute or a '?'.
#ifndef TAVRINK_HOST_REPAIR_TEXT_RECODE_H_
#define TAVRINK_HOST_REPAIR_TEXT_RECODE_H_

#include <cstdint>
#include <string>

// Where a conversion could not be made exactly: the 1-based line, the
// first character that does not survive (UTF-8, as the file means it; empty
// when it is not one) and why, in words.
struct RecodeFault {
  int iLine = 0;
  std::string strCharacter;
  std::string strWhy;
};

// UTF-8 text to GBK as the module's converter writes it; *pLines counts
// the lines whose bytes changed. False, with *pFault, at the first line
// whose result does not read back as itself.
bool Utf8ToGbkExactly(const std::string& strUtf8, std::string* pGbk,
                      uint64_t* pLines, RecodeFault* pFault);

// GBK text to UTF-8 as the host platform reads GBK; *pLines as above. False
// at the first line holding bytes that are not GBK, or whose UTF-8 does not
// convert back to the same bytes.
bool GbkToUtf8Exactly(const std::string& strGbk, std::string* pUtf8,
                      uint64_t* pLines, RecodeFault* pFault);

// UTF-16 (with or without its byte-order mark) to UTF-8, the result
// encoded back to UTF-16 and compared with the original's units. False at
// a unit that does not decode.
bool Utf16ToUtf8Exactly(const std::string& strUtf16, bool bBigEndian,
                        std::string* pUtf8, RecodeFault* pFault);

// The lines of a text: its LF line ends plus one for a last line without.
uint64_t LinesOf(const std::string& strText);

#endif  // TAVRINK_HOST_REPAIR_TEXT_RECODE_H_
