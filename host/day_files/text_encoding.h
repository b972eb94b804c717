// What the bytes of a data file are: the host's own reading of a day's
// files, independent of the module's. Its texts are shown with
// host/records/shown_text.h.
#ifndef TAVRINK_HOST_DAY_FILES_TEXT_ENCODING_H_
#define TAVRINK_HOST_DAY_FILES_TEXT_ENCODING_H_

#include <string>

// The name of what a file's bytes are: "empty", "ascii" (only bytes below
// 0x80: UTF-8 and GBK alike), "utf-8", "utf-8-bom" (UTF-8 after a
// byte-order mark), "utf-16" (a UTF-16 byte-order mark, or zero bytes
// between the characters), "gbk" (GBK text that is not UTF-8) or "neither".
// UTF-8 is tried before GBK: Chinese UTF-8 text often pairs into valid GBK,
// GBK text seldom forms valid UTF-8.
const char* SniffEncoding(const std::string& strBytes);

#endif  // TAVRINK_HOST_DAY_FILES_TEXT_ENCODING_H_
