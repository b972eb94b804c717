// The send sequence every feed shares: a record packed with the packer, the
// pack wrapped in a bus message, the serialised message handed to the host.
// Each feed keeps its own log texts; the steps and their order are these.
#ifndef TAVRINK_COMMON_RECORD_SEND_H_
#define TAVRINK_COMMON_RECORD_SEND_H_

#include "host_link/messaging.h"
#include "host_link/module_state.h"
#include "host_link/wire.h"

// Packs one record: OpenPack, the record's fields declared in pack order,
// ppValues[0 .. record.nFields) put in the same order, ClosePack. pPacker is
// not null.
void PackRecord(IF2PackerV2* pPacker, const WireRecord& record,
                const char* const* ppValues);

// A feed's texts for the failures of SendPacked, each logged at level 8.
struct SendTexts {
  const char* pNoPack;      // the packer holds no pack
  const char* pNoMessage;   // the bus message gave no field or no buffer
  const char* pNoCallback;  // no send callback; null: not logged
  const char* pThrew;       // the send callback threw; null: not logged
};

// Results of SendPacked.
enum {
  RECORD_SENT = 0,
  RECORD_NO_PACK = -1,
  RECORD_NO_MESSAGE = -2,
  RECORD_NO_CALLBACK = SEND_NO_CALLBACK,
  RECORD_CALLBACK_THREW = SEND_CALLBACK_THREW
};

// Sends the packer's last pack: BeginMessage(MESSAGE_KIND, iFunctionNo),
// the pack's bytes put into the field RECORD_TAG, the message serialised
// and handed to the host. A field that refuses the bytes (a negative
// result) counts as no field: the record would go out empty; a send
// callback that throws counts as a failed send. Stops at the first failure
// with its line and result. pPacker and pMessage are not
// null.
int SendPacked(IF2PackerV2* pPacker, ESBMessage* pMessage, int iFunctionNo,
               const SendTexts& texts);

#endif  // TAVRINK_COMMON_RECORD_SEND_H_
