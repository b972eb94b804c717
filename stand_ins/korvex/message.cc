// The bus message: kind, function number and tagged byte fields, serialised
// on request in the message format of format.h.
//
// Fields belong to the message: a field pointer stays valid until the next
// BeginMessage or the message's destruction. The serialised buffer belongs
// to the message too and stays valid until the next change (BeginMessage, a
// new field, PutBytes on any field) or the message's destruction.
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "host_link/messaging.h"
#include "stand_ins/korvex/format.h"
#include "stand_ins/korvex/korvex_control.h"
#include "stand_ins/korvex/korvex_internal.h"

namespace korvex {
namespace {

class CMessage;

class CMessageField final : public ESBMessageField {
 public:
  CMessageField(CMessage* pOwner, int iTag) : m_pOwner(pOwner), m_iTag(iTag) {}

  // Replaces the field's value with a copy of the block.
  int TAVRINK_METHOD PutBytes(const void* buffer, int length) override;

  int Tag() const { return m_iTag; }
  const std::string& Value() const { return m_strValue; }

 private:
  CMessage* m_pOwner;
  int m_iTag;
  std::string m_strValue;
};

class CMessage final : public ESBMessage {
 public:
  CMessage() { CountCreated(); }
  CMessage(const CMessage&) = delete;
  CMessage& operator=(const CMessage&) = delete;

  int TAVRINK_METHOD AddReference() override { return m_refs.Add(); }
  int TAVRINK_METHOD ReleaseReference() override {
    const int iCount = m_refs.Release();
    if (iCount == 0) delete this;
    return iCount;
  }

  // Null before the first BeginMessage, under the NO_FIELD fault, or when
  // the message already holds as many fields as the format can count.
  ESBMessageField* TAVRINK_METHOD GetFieldByTag(int tag) override {
    if (!m_bBegun || CurrentFault() == KORVEX_FAULT_NO_FIELD) return nullptr;
    for (const std::unique_ptr<CMessageField>& pField : m_vecFields) {
      if (pField->Tag() == tag) return pField.get();
    }
    if (m_vecFields.size() >= format::kMaxFields) return nullptr;
    try {
      m_vecFields.push_back(std::make_unique<CMessageField>(this, tag));
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
    MarkChanged();
    return m_vecFields.back().get();
  }

  // Writes 0 through length and returns null when there is nothing to give:
  // before the first BeginMessage, when the message would outgrow an int,
  // or out of memory.
  void* TAVRINK_METHOD GetESBBuffer(int* length) override {
    if (length == nullptr) return nullptr;
    *length = 0;
    if (!m_bBegun) return nullptr;
    const int iFault = CurrentFault();
    if (iFault == KORVEX_FAULT_MESSAGE_NO_BUFFER) return nullptr;
    if (m_bChanged && !Serialise()) return nullptr;
    if (iFault != KORVEX_FAULT_MESSAGE_LEN_ZERO) {
      *length = static_cast<int>(m_vecBuffer.size());
    }
    return m_vecBuffer.data();
  }

  int TAVRINK_METHOD BeginMessage(int kind, int functionNo) override {
    m_vecFields.clear();
    m_iKind = kind;
    m_iFunctionNo = functionNo;
    m_bBegun = true;
    MarkChanged();
    return KORVEX_OK;
  }

  void MarkChanged() { m_bChanged = true; }

 private:
  // Only ReleaseReference destroys a message.
  ~CMessage() { CountFreed(); }

  bool Serialise() {
    uint64_t nTotal = format::kMessageHeaderSize;
    for (const std::unique_ptr<CMessageField>& pField : m_vecFields) {
      nTotal += format::kTaggedFieldHeaderSize + pField->Value().size();
    }
    if (nTotal > static_cast<uint64_t>(INT_MAX)) return false;
    try {
      m_vecBuffer.resize(static_cast<size_t>(nTotal));
    } catch (const std::bad_alloc&) {
      return false;
    }
    unsigned char* p = m_vecBuffer.data();
    std::memcpy(p, format::kMessageMagic, 4);
    format::PutU16(p + 4, format::kVersion);
    format::PutU16(p + 6, static_cast<uint16_t>(m_vecFields.size()));
    format::PutI32(p + 8, m_iKind);
    format::PutI32(p + 12, m_iFunctionNo);
    p += format::kMessageHeaderSize;
    for (const std::unique_ptr<CMessageField>& pField : m_vecFields) {
      const std::string& strValue = pField->Value();
      format::PutI32(p, pField->Tag());
      format::PutU32(p + 4, static_cast<uint32_t>(strValue.size()));
      p += format::kTaggedFieldHeaderSize;
      if (!strValue.empty()) {
        std::memcpy(p, strValue.data(), strValue.size());
        p += strValue.size();
      }
    }
    m_bChanged = false;
    return true;
  }

  CRefCount m_refs;
  bool m_bBegun = false;
  bool m_bChanged = true;
  int m_iKind = 0;
  int m_iFunctionNo = 0;
  std::vector<std::unique_ptr<CMessageField>> m_vecFields;
  std::vector<unsigned char> m_vecBuffer;
};

int TAVRINK_METHOD CMessageField::PutBytes(const void* buffer, int length) {
  if (length < 0 || (buffer == nullptr && length > 0)) {
    return KORVEX_ERR_ARGUMENT;
  }
  try {
    if (length == 0) {
      m_strValue.clear();
    } else {
      m_strValue.assign(static_cast<const char*>(buffer),
                        static_cast<size_t>(length));
    }
  } catch (const std::bad_alloc&) {
    return KORVEX_ERR_LIMIT;
  }
  m_pOwner->MarkChanged();
  return KORVEX_OK;
}

}  // namespace

ESBMessage* CreateMessage() { return new (std::nothrow) CMessage(); }

}  // namespace korvex
