// Reading the pack and message formats back. The reader never looks past
// the bytes it was given: every read is preceded by a check of what is
// left, and containers are sized only after their count has been checked
// against the smallest encoding that many entries can have.
#include "stand_ins/korvex/decoder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "stand_ins/korvex/format.h"

namespace korvex {
namespace {

// Decodes two binary formats into caller-owned structures: a pack, whose field declarations all
// come before its values, and a message, whose tagged fields may include one that carries a pack.
// Both entry points empty the output, check the header, parse into locals through a Reader and
// swap the result in as the last step, so a failed call leaves the output empty. DecodeMessage
// sends an embedded pack through the same DecodePackBytes that serves DecodePack.
class Reader {
 public:
  Reader(const unsigned char* p, size_t n)
      : m_pBegin(p), m_pPos(p), m_nLeft(n) {}

  size_t Left() const { return m_nLeft; }
  size_t Offset() const { return static_cast<size_t>(m_pPos - m_pBegin); }
  bool Has(size_t n) const { return n <= m_nLeft; }

  // Callers check Has() first; these only advance.
  const unsigned char* Take(size_t n) {
    const unsigned char* p = m_pPos;
    m_pPos += n;
    m_nLeft -= n;
    return p;
  }
  uint8_t U8() { return *Take(1); }
  uint16_t U16() { return format::GetU16(Take(2)); }
  uint32_t U32() { return format::GetU32(Take(4)); }
  int32_t I32() { return format::GetI32(Take(4)); }

 private:
  const unsigned char* m_pBegin;
  const unsigned char* m_pPos;
  size_t m_nLeft;
};

// Returns false so that a caller can report and leave in one statement. A null pError drops the
// text, and a successful decode leaves *pError as it was.
bool Fail(std::string* pError, const std::string& strReason) {
  if (pError != nullptr) *pError = strReason;
  return false;
}

// The offset is where the reader stands after its last Take, so an oversized value length is
// reported at the byte behind the four length bytes, not at their start.
std::string At(const Reader& reader) {
  return "at offset " + std::to_string(reader.Offset()) + ": ";
}

// Header check shared by both formats: size, magic and version.
bool CheckHeader(const unsigned char* pBytes, size_t nLength,
                 const unsigned char* pMagic, size_t nHeaderSize,
                 const char* pWhat, std::string* pError) {
  // This has to come first, since the magic and version checks read the first six bytes without a
  // Reader to guard them.
  if (nLength < nHeaderSize) {
    return Fail(pError, std::string("truncated ") + pWhat + ": " +
                            std::to_string(nLength) +
                            " bytes, the header alone is " +
                            std::to_string(nHeaderSize));
  }
  if (std::memcmp(pBytes, pMagic, 4) != 0) {
    return Fail(pError, std::string("not a ") + pWhat + ": wrong magic bytes");
  }
  const uint16_t uVersion = format::GetU16(pBytes + 4);
  if (uVersion != format::kVersion) {
    return Fail(pError, std::string("unsupported ") + pWhat + " version " +
                            std::to_string(uVersion));
  }
  return true;
}

bool DecodePackBytes(const unsigned char* pBytes, size_t nLength,
                     DecodedPack* pPack, std::string* pError) {
  if (!CheckHeader(pBytes, nLength, format::kPackMagic, format::kPackHeaderSize,
                   "pack", pError)) {
    return false;
  }
  Reader reader(pBytes, nLength);
  // Skips the four magic bytes and the two version bytes that CheckHeader has already matched.
  reader.Take(6);
  const size_t nCount = reader.U16();
  // The reads below take at least 11 bytes for a declaration (name length 1, name 1, type 1, width
  // 4, scale 4) and 4 for a value length, so a count of 3 needs 45 bytes behind the count.
  const size_t nLeast =
      nCount * (format::kMinDeclarationSize + format::kValueLengthSize);
  if (nLeast > reader.Left()) {
    return Fail(pError, At(reader) + "field count " + std::to_string(nCount) +
                            " needs at least " + std::to_string(nLeast) +
                            " bytes, " + std::to_string(reader.Left()) +
                            " left");
  }

  std::vector<PackField> vecFields(nCount);
  for (size_t i = 0; i < nCount; ++i) {
    PackField& field = vecFields[i];
    // Named only when a fault is reported: a run decodes every message.
    auto which = [i] { return "field " + std::to_string(i + 1); };
    // Still needed after the check of the whole count: that one allows for the shortest names, and
    // longer names in earlier fields may have used up the bytes.
    if (!reader.Has(1)) {
      return Fail(pError, At(reader) + which() + ": declaration truncated");
    }
    const size_t nNameLength = reader.U8();
    if (nNameLength == 0) {
      return Fail(pError, At(reader) + which() + ": empty name");
    }
    // The minimum includes the length byte, already taken, and one byte of name, which nNameLength
    // counts again; hence the 2 taken off. A three-byte name needs 3 + 9 = 12 more bytes: name,
    // type, width and scale.
    if (!reader.Has(nNameLength + format::kMinDeclarationSize - 2)) {
      return Fail(pError, At(reader) + which() + ": declaration truncated");
    }
    const unsigned char* pName = reader.Take(nNameLength);
    field.strName.assign(reinterpret_cast<const char*>(pName), nNameLength);
    field.cType = static_cast<char>(reader.U8());
    field.iWidth = reader.I32();
    field.iScale = reader.I32();
  }
  // Values carry no name of their own: the i-th value belongs to the i-th declaration, so this
  // pass must keep the order of the first.
  for (size_t i = 0; i < nCount; ++i) {
    PackField& field = vecFields[i];
    auto which = [&field] { return "value of \"" + field.strName + "\""; };
    if (!reader.Has(format::kValueLengthSize)) {
      return Fail(pError, At(reader) + which() + ": length truncated");
    }
    const uint32_t uValueLength = reader.U32();
    // Compared with what is left rather than added to a position, so that even the largest 32-bit
    // length cannot wrap around. A length of zero passes and gives an empty value.
    if (uValueLength > reader.Left()) {
      return Fail(pError, At(reader) + which() + ": length " +
                              std::to_string(uValueLength) + " exceeds the " +
                              std::to_string(reader.Left()) + " bytes left");
    }
    const unsigned char* pValue = reader.Take(uValueLength);
    // The explicit length keeps zero bytes inside a value.
    field.strValue.assign(reinterpret_cast<const char*>(pValue), uValueLength);
  }
  // A pack must fill its buffer exactly. One with a field count of zero is accepted, as an empty
  // pack, when nothing follows the count.
  if (reader.Left() != 0) {
    return Fail(pError, At(reader) +
                            "trailing data after the end of the pack (" +
                            std::to_string(reader.Left()) + " bytes)");
  }
  pPack->vecFields.swap(vecFields);
  return true;
}

// Run before the buffer is looked at, so that a structure used again shows nothing of its last
// message after a failure. bHasPack is what tells a message without a pack from one whose pack has
// no fields.
void ClearMessage(DecodedMessage* pMessage) {
  pMessage->iKind = 0;
  pMessage->iFunctionNo = 0;
  pMessage->vecTags.clear();
  pMessage->bHasPack = false;
  pMessage->stPack.vecFields.clear();
}

}  // namespace

bool DecodePack(const void* pBuffer, size_t nLength, DecodedPack* pPack,
                std::string* pError) {
  if (pPack == nullptr) return Fail(pError, "no place for the decoded pack");
  pPack->vecFields.clear();
  if (pBuffer == nullptr) return Fail(pError, "no buffer");
  return DecodePackBytes(static_cast<const unsigned char*>(pBuffer), nLength,
                         pPack, pError);
}

bool DecodeMessage(const void* pBuffer, size_t nLength,
                   DecodedMessage* pMessage, std::string* pError) {
  if (pMessage == nullptr) {
    return Fail(pError, "no place for the decoded message");
  }
  ClearMessage(pMessage);
  if (pBuffer == nullptr) return Fail(pError, "no buffer");
  const unsigned char* pBytes = static_cast<const unsigned char*>(pBuffer);
  if (!CheckHeader(pBytes, nLength, format::kMessageMagic,
                   format::kMessageHeaderSize, "message", pError)) {
    return false;
  }
  Reader reader(pBytes, nLength);
  reader.Take(6);
  // These three reads make no Has check of their own; they rely on CheckHeader having required the
  // full message header. They also come before the size check below, so that Left() there counts
  // field bytes alone.
  const size_t nCount = reader.U16();
  const int32_t iKind = reader.I32();
  const int32_t iFunctionNo = reader.I32();
  const size_t nLeast = nCount * format::kTaggedFieldHeaderSize;
  if (nLeast > reader.Left()) {
    return Fail(pError, At(reader) + "field count " + std::to_string(nCount) +
                            " needs at least " + std::to_string(nLeast) +
                            " bytes, " + std::to_string(reader.Left()) +
                            " left");
  }

  std::vector<std::pair<int, std::string>> vecTags(nCount);
  for (size_t i = 0; i < nCount; ++i) {
    if (!reader.Has(format::kTaggedFieldHeaderSize)) {
      return Fail(pError, At(reader) + "field " + std::to_string(i + 1) +
                              ": header truncated");
    }
    const int32_t iTag = reader.I32();
    const uint32_t uValueLength = reader.U32();
    if (uValueLength > reader.Left()) {
      return Fail(pError, At(reader) + "tag " + std::to_string(iTag) +
                              ": length " + std::to_string(uValueLength) +
                              " exceeds the " + std::to_string(reader.Left()) +
                              " bytes left");
    }
    const unsigned char* pValue = reader.Take(uValueLength);
    vecTags[i].first = iTag;
    vecTags[i].second.assign(reinterpret_cast<const char*>(pValue),
                             uValueLength);
  }
  if (reader.Left() != 0) {
    return Fail(pError, At(reader) +
                            "trailing data after the end of the message (" +
                            std::to_string(reader.Left()) + " bytes)");
  }

  // A message holds one field per tag; two would leave the reader to guess.
  std::vector<int> vecSorted;
  vecSorted.reserve(nCount);
  for (const auto& tag : vecTags) vecSorted.push_back(tag.first);
  // Sorting a copy brings equal tags together while vecTags keeps the order of the message: tags
  // 7, 3, 7 become 3, 7, 7, and the search stops at the first 7. With several duplicated tags, the
  // smallest is the one reported.
  std::sort(vecSorted.begin(), vecSorted.end());
  const auto itDuplicate =
      std::adjacent_find(vecSorted.begin(), vecSorted.end());
  if (itDuplicate != vecSorted.end()) {
    return Fail(pError, "tag " + std::to_string(*itDuplicate) +
                            " appears more than once");
  }

  DecodedPack stPack;
  bool bHasPack = false;
  for (const auto& tag : vecTags) {
    // At most one field gets past this line, because repeated tags were refused above; stPack is
    // therefore filled once at most.
    if (tag.first != format::kPackTag) continue;
    std::string strPackError;
    if (!DecodePackBytes(
            reinterpret_cast<const unsigned char*>(tag.second.data()),
            tag.second.size(), &stPack, &strPackError)) {
      // The inner text is collected apart so that it can be given this prefix. Offsets in it count
      // from the start of the pack, not of the message.
      return Fail(pError, "pack under tag " + std::to_string(format::kPackTag) +
                              ": " + strPackError);
    }
    bHasPack = true;
  }

  pMessage->iKind = iKind;
  pMessage->iFunctionNo = iFunctionNo;
  // The pack's raw bytes stay among the tags under their own tag, beside the decoded fields in
  // stPack.
  pMessage->vecTags.swap(vecTags);
  pMessage->bHasPack = bHasPack;
  pMessage->stPack.vecFields.swap(stPack.vecFields);
  return true;
}

}  // namespace korvex
