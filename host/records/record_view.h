// One message sent by the module, decoded for display: its envelope and its
// record's fields by name, texts converted from GBK to UTF-8.
#ifndef TAVRINK_HOST_RECORDS_RECORD_VIEW_H_
#define TAVRINK_HOST_RECORDS_RECORD_VIEW_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/records/shown_text.h"

struct FieldView {
  std::string strName;  // as declared in the pack (ASCII)
  ShownText stValue;
};

struct RecordView {
  uint64_t nSeq = 0;   // 1 for the first message of the run
  uint64_t nPass = 0;  // pass in which it was sent; 0 when unknown
  size_t nLength = 0;  // bytes of the serialised message
  bool bDecoded = false;
  std::string strError;  // why it could not be decoded
  int iKind = 0;
  int iFunctionNo = 0;
  std::vector<FieldView> vecFields;  // in pack order

  // The names of the fields whose bytes are not valid GBK.
  std::vector<std::string> InvalidFields() const;
};

// Decodes a serialised message. A message that cannot be decoded, or that
// carries no pack, gives bDecoded false and the reason.
RecordView ViewMessage(const void* pBuffer, size_t nLength, uint64_t nSeq,
                       uint64_t nPass);

#endif  // TAVRINK_HOST_RECORDS_RECORD_VIEW_H_
