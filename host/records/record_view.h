// One message sent by the module, decoded for display: its envelope and its
// record's fields by name, texts converted from GBK to UTF-8.
#ifndef TAVRINK_HOST_RECORDS_RECORD_VIEW_H_
#define TAVRINK_HOST_RECORDS_RECORD_VIEW_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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

// "member", "investor" or "trader" for the module's function numbers
// 112236, 112237, 112238; null for any other.
const char* ListName(int iFunctionNo);

#endif  // TAVRINK_HOST_RECORDS_RECORD_VIEW_H_
