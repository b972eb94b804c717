// Decoder of the stand-in messaging library's formats (docs/messages.md):
// turns a serialised bus message back into kind, function number and tagged
// fields, and a pack into its declared fields and values. Every length and
// count is checked against the buffer; malformed or truncated input is an
// error, never a read past the end.
#ifndef TAVRINK_STAND_INS_KORVEX_DECODER_H_
#define TAVRINK_STAND_INS_KORVEX_DECODER_H_

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace korvex {

struct PackField {
  std::string strName;
  char cType;
  int iWidth;
  int iScale;
  std::string strValue;  // bytes as packed (no terminator)
};

struct DecodedPack {
  std::vector<PackField> vecFields;  // in declaration order, one row
};

struct DecodedMessage {
  int iKind;
  int iFunctionNo;
  std::vector<std::pair<int, std::string>> vecTags;  // tag, bytes; in order
  // The pack stored under tag 8, decoded; empty when there is none.
  bool bHasPack;
  DecodedPack stPack;
};

// Decodes a pack. On failure returns false and says why in *pError.
bool DecodePack(const void* pBuffer, size_t nLength, DecodedPack* pPack,
                std::string* pError);

// Decodes a serialised message, and the pack under tag 8 when present. On
// failure returns false and says why in *pError.
bool DecodeMessage(const void* pBuffer, size_t nLength,
                   DecodedMessage* pMessage, std::string* pError);

}  // namespace korvex

#endif  // TAVRINK_STAND_INS_KORVEX_DECODER_H_
