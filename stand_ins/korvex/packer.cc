// The field packer: declarations and one row of string values, serialised
// into a heap buffer in the pack format of format.h.
//
// Life of a pack: OpenPack, DeclareField for every field, PutString for
// every field in declaration order (fields left without a value pack as
// empty), ClosePack. The buffer of the last closed pack stays the packer's
// until the next OpenPack, FreePackBuf or the packer's destruction,
// whichever comes first; the packer never leaks it, whatever faults are in
// force. Width, scale and type are carried as declared: the packer does not
// cut or convert values.
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "host_link/messaging.h"
#include "stand_ins/korvex/format.h"
#include "stand_ins/korvex/korvex_control.h"
#include "stand_ins/korvex/korvex_internal.h"

namespace korvex {
namespace {

class CPacker final : public IF2PackerV2 {
 public:
  CPacker() { CountCreated(); }
  CPacker(const CPacker&) = delete;
  CPacker& operator=(const CPacker&) = delete;

  int TAVRINK_METHOD AddReference() override { return m_refs.Add(); }
  int TAVRINK_METHOD ReleaseReference() override {
    const int iCount = m_refs.Release();
    if (iCount == 0) delete this;
    return iCount;
  }

  int TAVRINK_METHOD OpenPack() override {
    DropBuffer();
    m_vecFields.clear();
    m_nValuesPut = 0;
    m_bOpen = true;
    return KORVEX_OK;
  }

  int TAVRINK_METHOD DeclareField(const char* name, char type, int width,
                                  int scale) override {
    if (!m_bOpen || m_nValuesPut > 0) return KORVEX_ERR_ORDER;
    if (name == nullptr) return KORVEX_ERR_ARGUMENT;
    const size_t nNameLength = std::strlen(name);
    if (nNameLength == 0 || nNameLength > format::kMaxNameLength) {
      return KORVEX_ERR_ARGUMENT;
    }
    if (m_vecFields.size() >= format::kMaxFields) return KORVEX_ERR_LIMIT;
    try {
      m_vecFields.push_back(Field{std::string(name, nNameLength),
                                  static_cast<unsigned char>(type), width,
                                  scale, std::string()});
    } catch (const std::bad_alloc&) {
      return KORVEX_ERR_LIMIT;
    }
    return KORVEX_OK;
  }

  int TAVRINK_METHOD PutString(const char* value) override {
    if (!m_bOpen) return KORVEX_ERR_ORDER;
    if (value == nullptr) return KORVEX_ERR_ARGUMENT;
    if (m_nValuesPut >= m_vecFields.size()) return KORVEX_ERR_NO_FIELD;
    try {
      m_vecFields[m_nValuesPut].strValue.assign(value);
    } catch (const std::bad_alloc&) {
      return KORVEX_ERR_LIMIT;
    }
    ++m_nValuesPut;
    return KORVEX_OK;
  }

  // On failure the pack stays open, so the caller may still close it after
  // freeing memory, and no buffer is published.
  int TAVRINK_METHOD ClosePack() override {
    if (!m_bOpen) return KORVEX_ERR_ORDER;
    uint64_t nTotal = format::kPackHeaderSize;
    for (const Field& field : m_vecFields) {
      nTotal += format::kMinDeclarationSize - 1 + field.strName.size() +
                format::kValueLengthSize + field.strValue.size();
    }
    if (nTotal > static_cast<uint64_t>(INT_MAX)) return KORVEX_ERR_LIMIT;
    const size_t nSize = static_cast<size_t>(nTotal);
    unsigned char* pBuffer = static_cast<unsigned char*>(std::malloc(nSize));
    if (pBuffer == nullptr) return KORVEX_ERR_LIMIT;

    unsigned char* p = pBuffer;
    std::memcpy(p, format::kPackMagic, 4);
    format::PutU16(p + 4, format::kVersion);
    format::PutU16(p + 6, static_cast<uint16_t>(m_vecFields.size()));
    p += format::kPackHeaderSize;
    for (const Field& field : m_vecFields) {
      *p++ = static_cast<unsigned char>(field.strName.size());
      std::memcpy(p, field.strName.data(), field.strName.size());
      p += field.strName.size();
      *p++ = field.ucType;
      format::PutI32(p, field.iWidth);
      format::PutI32(p + 4, field.iScale);
      p += 8;
    }
    for (const Field& field : m_vecFields) {
      format::PutU32(p, static_cast<uint32_t>(field.strValue.size()));
      p += format::kValueLengthSize;
      if (!field.strValue.empty()) {
        std::memcpy(p, field.strValue.data(), field.strValue.size());
        p += field.strValue.size();
      }
    }

    m_pBuffer = pBuffer;
    m_nSize = nSize;
    m_bOpen = false;
    return KORVEX_OK;
  }

  void* TAVRINK_METHOD GetPackBuf() override {
    if (CurrentFault() == KORVEX_FAULT_PACK_NO_BUFFER) return nullptr;
    return m_pBuffer;
  }

  int TAVRINK_METHOD GetPackSize() override {
    if (CurrentFault() == KORVEX_FAULT_PACK_SIZE_ZERO) return 0;
    return m_pBuffer != nullptr ? static_cast<int>(m_nSize) : 0;
  }

  // Only the packer's current buffer can be freed; any other pointer
  // (null, stale, foreign) is refused and left alone.
  int TAVRINK_METHOD FreePackBuf(void* buffer) override {
    if (buffer == nullptr || buffer != m_pBuffer) return KORVEX_ERR_ARGUMENT;
    DropBuffer();
    return KORVEX_OK;
  }

 private:
  struct Field {
    std::string strName;
    unsigned char ucType;
    int iWidth;
    int iScale;
    std::string strValue;
  };

  // Only ReleaseReference destroys a packer.
  ~CPacker() {
    DropBuffer();
    CountFreed();
  }

  void DropBuffer() {
    std::free(m_pBuffer);
    m_pBuffer = nullptr;
    m_nSize = 0;
  }

  CRefCount m_refs;
  bool m_bOpen = false;
  std::vector<Field> m_vecFields;
  size_t m_nValuesPut = 0;
  unsigned char* m_pBuffer = nullptr;
  size_t m_nSize = 0;
};

}  // namespace

IF2PackerV2* CreatePacker() { return new (std::nothrow) CPacker(); }

}  // namespace korvex
