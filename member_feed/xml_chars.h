// The character rules of the member file's XML reader, those of TinyXML 2.6
// with TIXML_ENCODING_UTF8 in the C locale: the classes of bytes, the
// whitespace skipped between markup, the UTF-8 sequences a text's bytes are
// taken in, and the references. Shared by the document reader and the
// member loader (xml_parser.h), so that both read every byte alike. Every
// routine reads a zero-terminated text and never past its terminator.
#ifndef TAVRINK_MEMBER_FEED_XML_CHARS_H_
#define TAVRINK_MEMBER_FEED_XML_CHARS_H_

#include <cstddef>
#include <cstdint>

namespace member_xml {

// The parser's character classes, those of TinyXML in the C locale:
// whitespace is space, tab, LF, VT, FF and CR; a name begins with an ASCII
// letter, '_' or any byte from 0x7F up, and goes on with those, digits,
// '-', '.' and ':'.
inline bool IsSpace(unsigned char c) { return c == ' ' || (c >= 9 && c <= 13); }
inline bool IsNameStart(unsigned char c) {
  return c >= 0x7F || static_cast<unsigned char>((c | 0x20) - 'a') < 26 ||
         c == '_';
}
inline bool IsNameChar(unsigned char c) {
  return IsNameStart(c) || static_cast<unsigned char>(c - '0') < 10 ||
         c == '-' || c == '.' || c == ':';
}

inline const unsigned char* U(const char* p) {
  return reinterpret_cast<const unsigned char*>(p);
}

// Whitespace as the parser skips it between markup: besides the whitespace
// bytes, the UTF-8 sequences EF BB BF (a byte-order mark), EF BF BE and
// EF BF BF.
inline const char* SkipSpace(const char* p) {
  for (;;) {
    const unsigned char* u = U(p);
    if (u[0] == 0xEF && ((u[1] == 0xBB && u[2] == 0xBF) ||
                         (u[1] == 0xBF && (u[2] == 0xBE || u[2] == 0xBF)))) {
      p += 3;
    } else if (IsSpace(u[0])) {
      ++p;
    } else {
      return p;
    }
  }
}

// True when the text at p begins with pTag (ASCII); bIgnoreCase for ASCII
// letters only.
inline bool StartsWith(const char* p, const char* pTag, bool bIgnoreCase) {
  for (; *pTag != 0; ++p, ++pTag) {
    unsigned char a = static_cast<unsigned char>(*p);
    unsigned char b = static_cast<unsigned char>(*pTag);
    if (bIgnoreCase) {
      if (a >= 'A' && a <= 'Z') a += 'a' - 'A';
      if (b >= 'A' && b <= 'Z') b += 'a' - 'A';
    }
    if (a != b || a == 0) return false;
  }
  return true;
}

// The bytes a sequence's first byte announces: 2 for C2-DF, 3 for E0-EF, 4
// for F0-F4, else 1. The parser takes that many bytes as one character,
// whatever they are; the text's end stops it.
inline int SequenceLength(unsigned char c) {
  if (c < 0xC2) return 1;
  if (c < 0xE0) return 2;
  if (c < 0xF0) return 3;
  return c < 0xF5 ? 4 : 1;
}

// Writes the code point as UTF-8 the parser's way (surrogates included, up
// to U+1FFFFF; nothing for a larger value); the number of bytes written.
inline int PutCodePoint(uint32_t u, char* pOut) {
  if (u < 0x80) {
    pOut[0] = static_cast<char>(u);
    return 1;
  }
  if (u < 0x800) {
    pOut[0] = static_cast<char>(0xC0 | (u >> 6));
    pOut[1] = static_cast<char>(0x80 | (u & 0x3F));
    return 2;
  }
  if (u < 0x10000) {
    pOut[0] = static_cast<char>(0xE0 | (u >> 12));
    pOut[1] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    pOut[2] = static_cast<char>(0x80 | (u & 0x3F));
    return 3;
  }
  if (u < 0x200000) {
    pOut[0] = static_cast<char>(0xF0 | (u >> 18));
    pOut[1] = static_cast<char>(0x80 | ((u >> 12) & 0x3F));
    pOut[2] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    pOut[3] = static_cast<char>(0x80 | (u & 0x3F));
    return 4;
  }
  return 0;
}

// A reference at p ('&'): writes what it stands for at *ppOut and returns
// the position after it; null when the parser takes it as an error.
//  - "&#x...;" and "&#...;" run to the next ';' anywhere in the rest of the
//    text; the digits are read backwards from there to the nearest 'x' (or
//    '#'), and any other byte on the way is an error. The value is summed
//    in 32 bits, as TinyXML does on the 32-bit target;
//  - the five named entities, case-sensitive;
//  - any other '&' stands for nothing and is dropped.
const char* ReadReference(const char* p, char** ppOut);

// One character of text at p, written at *ppOut: a reference, or the bytes
// of one sequence. Null on a bad reference.
inline const char* ReadChar(const char* p, char** ppOut) {
  const unsigned char c = static_cast<unsigned char>(*p);
  if (c == '&') return ReadReference(p, ppOut);
  const int n = SequenceLength(c);
  *(*ppOut)++ = *p++;
  for (int i = 1; i < n && *p != 0; ++i) *(*ppOut)++ = *p++;
  return p;
}

// The text of the nesting error, made from kMaxMemberNesting.
const char* NestingError();

}  // namespace member_xml

#endif  // TAVRINK_MEMBER_FEED_XML_CHARS_H_
