// The two byte formats of the stand-in messaging library, shared by the
// library that writes them and the decoder that reads them back
// (docs/messages.md). All integers are little-endian, fixed width.
//
// Pack:    "KXPK" u16 version  u16 field count N
//          N x ( u8 name length L (1..255)  L name bytes  u8 type
//                i32 width  i32 scale )
//          N x ( u32 value length V  V value bytes )        -- the one row
// Message: "KXMG" u16 version  u16 field count N  i32 kind  i32 function no
//          N x ( i32 tag  u32 value length V  V value bytes )
#ifndef TAVRINK_STAND_INS_KORVEX_FORMAT_H_
#define TAVRINK_STAND_INS_KORVEX_FORMAT_H_

#include <cstddef>
#include <cstdint>

namespace korvex {
namespace format {

constexpr unsigned char kPackMagic[4] = {'K', 'X', 'P', 'K'};
constexpr unsigned char kMessageMagic[4] = {'K', 'X', 'M', 'G'};
constexpr uint16_t kVersion = 1;

constexpr size_t kPackHeaderSize = 8;       // magic, version, count
constexpr size_t kMessageHeaderSize = 16;   // magic, version, count, kind, fn
constexpr size_t kMinDeclarationSize = 11;  // 1-byte name, type, width, scale
constexpr size_t kValueLengthSize = 4;
constexpr size_t kTaggedFieldHeaderSize = 8;  // tag, length

constexpr size_t kMaxFields = 0xFFFF;    // the count is a u16
constexpr size_t kMaxNameLength = 0xFF;  // the name length is a u8

// The tag under which a bus message carries its pack.
constexpr int kPackTag = 8;

inline void PutU16(unsigned char* p, uint16_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}

inline void PutU32(unsigned char* p, uint32_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
  p[2] = static_cast<unsigned char>(v >> 16);
  p[3] = static_cast<unsigned char>(v >> 24);
}

inline void PutI32(unsigned char* p, int32_t v) {
  PutU32(p, static_cast<uint32_t>(v));
}

inline uint16_t GetU16(const unsigned char* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline uint32_t GetU32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

inline int32_t GetI32(const unsigned char* p) {
  uint32_t u = GetU32(p);
  // Two's complement without relying on an implementation-defined cast.
  return u <= 0x7FFFFFFFu ? static_cast<int32_t>(u)
                          : -static_cast<int32_t>(~u) - 1;
}

}  // namespace format
}  // namespace korvex

#endif  // TAVRINK_STAND_INS_KORVEX_FORMAT_H_
