// Interfaces of the messaging library (korvex): the field packer, the bus
// message and its fields.
//
// The layout is binary: each class is an abstract interface whose virtual
// slots are exactly these, in this order, with no virtual destructor and no
// data. Objects are made and destroyed by the library; their users hold
// counted references (AddReference once after creation, ReleaseReference
// once when done; the object frees itself when its count reaches zero).
#ifndef TAVRINK_HOST_LINK_MESSAGING_H_
#define TAVRINK_HOST_LINK_MESSAGING_H_

#include "platform/callconv.h"

// Packs one row of declared fields into a byte buffer.
class IF2PackerV2 {
 public:
  virtual int TAVRINK_METHOD AddReference() = 0;
  virtual int TAVRINK_METHOD ReleaseReference() = 0;
  // Starts a new pack; releases what the previous pack left behind.
  virtual int TAVRINK_METHOD OpenPack() = 0;
  // Declares the next field: name, type letter ('S' for string), width,
  // scale.
  virtual int TAVRINK_METHOD DeclareField(const char* name, char type,
                                          int width, int scale) = 0;
  // The zero-terminated value of the next declared field.
  virtual int TAVRINK_METHOD PutString(const char* value) = 0;
  // Ends the pack; its bytes are then available from GetPackBuf.
  virtual int TAVRINK_METHOD ClosePack() = 0;
  // The packed bytes of the last closed pack, or null.
  virtual void* TAVRINK_METHOD GetPackBuf() = 0;
  // Their length in bytes (0 when there is none).
  virtual int TAVRINK_METHOD GetPackSize() = 0;
  // Frees a buffer that GetPackBuf returned.
  virtual int TAVRINK_METHOD FreePackBuf(void* buffer) = 0;

 protected:
  ~IF2PackerV2() = default;
};

// One tagged field of a bus message.
class ESBMessageField {
 public:
  // Stores a copy of the byte block as the field's value.
  virtual int TAVRINK_METHOD PutBytes(const void* buffer, int length) = 0;

 protected:
  ~ESBMessageField() = default;
};

// A bus message: kind, function number and tagged fields, serialised on
// request.
class ESBMessage {
 public:
  virtual int TAVRINK_METHOD AddReference() = 0;
  virtual int TAVRINK_METHOD ReleaseReference() = 0;
  // The field for this tag, created on first use.
  virtual ESBMessageField* TAVRINK_METHOD GetFieldByTag(int tag) = 0;
  // The serialised message; its length is written through length. The
  // buffer belongs to the message and stays valid until the next change.
  virtual void* TAVRINK_METHOD GetESBBuffer(int* length) = 0;
  // Starts the message afresh with this kind and function number.
  virtual int TAVRINK_METHOD BeginMessage(int kind, int functionNo) = 0;

 protected:
  ~ESBMessage() = default;
};

extern "C" {
// A new packer (the module passes 33), or null.
KORVEX_API IF2PackerV2* TAVRINK_CALL NewPacker(int iVersion);
// A new bus message (the module passes 0), or null.
KORVEX_API ESBMessage* TAVRINK_CALL NewESBMessage(int iVersion);
}

#endif  // TAVRINK_HOST_LINK_MESSAGING_H_
