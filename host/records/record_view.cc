/*
 * Decodes a message with korvex::DecodeMessage and converts each field's value through ShowGbk.
 * Failure is told in the view itself, by strError with bDecoded left false.
 */
#include "host/records/record_view.h"

#include <utility>

#include "stand_ins/korvex/decoder.h"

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
  // A null buffer skips the decoder, so strError is still empty afterwards.
  if (pBuffer == nullptr ||
      !korvex::DecodeMessage(pBuffer, nLength, &message, &view.strError)) {
    if (view.strError.empty()) view.strError = "no buffer";
    return view;
  }
  // Copied before the pack is looked for, so a message without one still shows its kind and
  // function number.
  view.iKind = message.iKind;
  view.iFunctionNo = message.iFunctionNo;
  if (!message.bHasPack) {
    view.strError = "the message carries no pack";
    return view;
  }
  view.bDecoded = true;
  view.vecFields.reserve(message.stPack.vecFields.size());
  for (korvex::PackField& field : message.stPack.vecFields)
    view.vecFields.push_back(
        FieldView{std::move(field.strName), ShowGbk(field.strValue)});
  return view;
}
