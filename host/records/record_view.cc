/*
 * Prepares messages and texts for display. ViewMessage decodes a message, passes each field
 * through ShowGbk and reports failure in the view itself, through bDecoded and strError.
 */
#include "host/records/record_view.h"

#include "host_link/wire.h"
#include "platform/host_platform.h"
#include "stand_ins/korvex/decoder.h"

ShownText ShowGbk(const std::string& strBytes) {
  ShownText stText;
  stText.strUtf8 =
      PlatformGbkToUtf8(strBytes.data(), strBytes.size(), &stText.bInvalid);
  return stText;
}

std::string EscapeControls(const std::string& strText) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string strOut;
  strOut.reserve(strText.size());
  for (char c : strText) {
    // Unsigned, so that UTF-8 bytes from 0x80 up pass through and are not taken for values below
    // 0x20.
    const unsigned char b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b != 0x7F) {
      strOut.push_back(c);
      continue;
    }
    // A tab (0x09) becomes the four characters \x09; a backslash already in the text is left as it
    // is.
    strOut += "\\x";
    strOut.push_back(kHex[b >> 4]);
    strOut.push_back(kHex[b & 0xF]);
  }
  return strOut;
}

std::vector<std::string> RecordView::InvalidFields() const {
  std::vector<std::string> vecNames;
  for (const FieldView& field : vecFields)
    if (field.stValue.bInvalid) vecNames.push_back(field.strName);
  return vecNames;
}

RecordView ViewMessage(const void* pBuffer, size_t nLength, uint64_t nSeq,
                       uint64_t nPass) {
  RecordView view;
  view.nSeq = nSeq;
  view.nPass = nPass;
  view.nLength = nLength;
  korvex::DecodedMessage message;
  if (pBuffer == nullptr ||
      !korvex::DecodeMessage(pBuffer, nLength, &message, &view.strError)) {
    // A null buffer never reaches the decoder, so no reason has been set yet.
    if (view.strError.empty()) view.strError = "no buffer";
    return view;
  }
  view.iKind = message.iKind;
  view.iFunctionNo = message.iFunctionNo;
  // The kind and function number are already filled in, so a message without a pack still shows
  // them although bDecoded stays false.
  if (!message.bHasPack) {
    view.strError = "the message carries no pack";
    return view;
  }
  view.bDecoded = true;
  for (const korvex::PackField& field : message.stPack.vecFields)
    view.vecFields.push_back(FieldView{field.strName, ShowGbk(field.strValue)});
  return view;
}

const char* ListName(int iFunctionNo) {
  switch (iFunctionNo) {
    case MEMBER_FUNCTION_NO:
      return "member";
    case INVESTOR_FUNCTION_NO:
      return "investor";
    case TRADER_FUNCTION_NO:
      return "trader";
    default:
      return nullptr;
  }
}
