/*
 * Turns one record into a pack and hands it to the host inside a bus message. The packer carries
 * the state between the two functions: PackRecord leaves the finished pack in it and SendPacked
 * picks it up there, so packing has to come first.
 */
#include "common/record_send.h"

#include "host_link/log_channel.h"

void PackRecord(IF2PackerV2* pPacker, const WireRecord& record,
                const char* const* ppValues) {
  pPacker->OpenPack();
  for (int i = 0; i < record.nFields; ++i) {
    const WireField& field = record.fields[i];
    pPacker->DeclareField(field.pName, field.cType, field.iWidth, field.iScale);
  }
  // Values are put without names, so ppValues[i] belongs to fields[i] by position alone.
  for (int i = 0; i < record.nFields; ++i) pPacker->PutString(ppValues[i]);
  pPacker->ClosePack();
}

int SendPacked(IF2PackerV2* pPacker, ESBMessage* pMessage, int iFunctionNo,
               const SendTexts& texts) {
  const int nPackSize = pPacker->GetPackSize();
  void* pPack = pPacker->GetPackBuf();
  if (nPackSize <= 0 || pPack == nullptr) {
    TVK_LOG(LOG_FAIL, texts.pNoPack);
    return RECORD_NO_PACK;
  }
  pMessage->BeginMessage(MESSAGE_KIND, iFunctionNo);
  ESBMessageField* pField = pMessage->GetFieldByTag(RECORD_TAG);
  if (pField == nullptr || pField->PutBytes(pPack, nPackSize) < 0) {
    TVK_LOG(LOG_FAIL, texts.pNoMessage);
    return RECORD_NO_MESSAGE;
  }
  // Starts at 0 so that a call leaving the length unset ends as a failure.
  int nLength = 0;
  void* pBuffer = pMessage->GetESBBuffer(&nLength);
  if (nLength <= 0 || pBuffer == nullptr) {
    TVK_LOG(LOG_FAIL, texts.pNoMessage);
    return RECORD_NO_MESSAGE;
  }
  const int iSent = SendToHost(pBuffer, nLength);
  if (iSent == SEND_NO_CALLBACK) {
    if (texts.pNoCallback != nullptr) TVK_LOG(LOG_FAIL, texts.pNoCallback);
    return RECORD_NO_CALLBACK;
  }
  if (iSent == SEND_CALLBACK_THREW) {
    if (texts.pThrew != nullptr) TVK_LOG(LOG_FAIL, texts.pThrew);
    return RECORD_CALLBACK_THREW;
  }
  // A result of SendToHost other than the two codes above counts as sent.
  return RECORD_SENT;
}
