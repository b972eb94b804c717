/*
 * Decompresses a gzip file held in memory, member after member, into one string. Gunzip skips each
 * member's header, lets CInflater append the inflated data to the output, then checks the CRC and
 * length in the trailer before it goes on to the next. The output string also serves as the window
 * that back references copy from, so it must not be touched while a stream is being inflated.
 * Faults at any depth are thrown as InflateStop and turned into a result and a message in Gunzip,
 * which empties the output first.
 */
#include "host/repair/gzip_inflate.h"

#include <cstdint>
#include <cstring>

namespace {

// Raised out of the inflater at the first fault; caught in Gunzip.
struct InflateStop {
  // pWhy is kept as a bare pointer, so it must be a string literal or something else that outlives
  // the throw.
  GunzipResult eResult;
  const char* pWhy;
};

const int kMaxBits = 15;

// A canonical Huffman code: the count of codes of each length and the
// symbols in code order (RFC 1951 3.2.2).
struct Huffman {
  // nCount[0] holds the number of symbols without a code; Decode starts at length 1 and never
  // reads it.
  uint16_t nCount[kMaxBits + 1];
  uint16_t nSymbol[288];
};

class CInflater {
 public:
  CInflater(const unsigned char* p, size_t n, size_t nMax, std::string* pOut)
      : m_p(p), m_n(n), m_nMax(nMax), m_pOut(pOut) {}

  // Inflates one deflate stream from byte nPos; returns the position after
  // it (the stream ends on a byte boundary).
  size_t Inflate(size_t nPos) {
    m_nPos = nPos;
    m_nBitBuf = 0;
    m_nBitCount = 0;
    // Earlier members' output stays in the string, and a distance may not reach back past this
    // point into it.
    m_nStart = m_pOut->size();
    int iLast;
    do {
      iLast = Bits(1);
      const int iType = Bits(2);
      if (iType == 0)
        Stored();
      else if (iType == 1)
        Fixed();
      else if (iType == 2)
        Dynamic();
      else
        Stop(GUNZIP_DAMAGED, "a block of an unknown type");
    } while (!iLast);
    // Bits takes a byte only when it needs one, so fewer than 8 bits are left over here. They are
    // the padding of the last byte read, and m_nPos is already at the trailer.
    return m_nPos;
  }

 private:
  [[noreturn]] static void Stop(GunzipResult eResult, const char* pWhy) {
    throw InflateStop{eResult, pWhy};
  }

  // Bits come lowest first, and up to 7 unused ones stay in m_nBitBuf for the next call. With
  // nNeed at most 13 here, the 32-bit buffer cannot overflow. Bits(0) reads nothing and gives 0,
  // which the codes without extra bits rely on.
  int Bits(int nNeed) {
    uint32_t nValue = m_nBitBuf;
    while (m_nBitCount < nNeed) {
      if (m_nPos >= m_n) Stop(GUNZIP_DAMAGED, "cut short");
      nValue |= static_cast<uint32_t>(m_p[m_nPos++]) << m_nBitCount;
      m_nBitCount += 8;
    }
    m_nBitBuf = nValue >> nNeed;
    m_nBitCount -= nNeed;
    return static_cast<int>(nValue & ((1u << nNeed) - 1));
  }

  void Put(char c) {
    // The size counts all members so far, so the bound holds for the whole file and not for each
    // member.
    if (m_pOut->size() >= m_nMax) Stop(GUNZIP_TOO_LARGE, "too large");
    m_pOut->push_back(c);
  }

  void Stored() {
    // A stored block starts at the next byte boundary; what is dropped is the rest of a byte
    // already taken.
    m_nBitBuf = 0;
    m_nBitCount = 0;
    if (m_nPos + 4 > m_n) Stop(GUNZIP_DAMAGED, "cut short");
    const unsigned nLen = m_p[m_nPos] | (m_p[m_nPos + 1] << 8);
    const unsigned nNot = m_p[m_nPos + 2] | (m_p[m_nPos + 3] << 8);
    m_nPos += 4;
    // A length of 5 is stored as 05 00 FA FF: the complement of FFFA is 5, so the two agree.
    if (nLen != (~nNot & 0xFFFFu))
      Stop(GUNZIP_DAMAGED, "a stored block's length and its complement differ");
    if (m_nPos + nLen > m_n) Stop(GUNZIP_DAMAGED, "cut short");
    if (m_pOut->size() + nLen > m_nMax) Stop(GUNZIP_TOO_LARGE, "too large");
    m_pOut->append(reinterpret_cast<const char*>(m_p + m_nPos), nLen);
    m_nPos += nLen;
  }

  // Codes of one length are consecutive numbers, so the count for each length is enough to tell
  // whether the bits so far form a code. With lengths 2, 1, 2 for symbols 0, 1, 2, nSymbol is {1,
  // 0, 2}. The bits 1, 1 fail at length 1; at length 2 iCode is 3, iFirst 2 and iIndex 1, which
  // gives nSymbol[2], symbol 2.
  int Decode(const Huffman& h) {
    int iCode = 0, iFirst = 0, iIndex = 0;
    for (int nLen = 1; nLen <= kMaxBits; ++nLen) {
      iCode |= Bits(1);
      const int nCount = h.nCount[nLen];
      if (iCode - nCount < iFirst) return h.nSymbol[iIndex + (iCode - iFirst)];
      iIndex += nCount;
      iFirst += nCount;
      iFirst <<= 1;
      iCode <<= 1;
    }
    Stop(GUNZIP_DAMAGED, "a code that is not in its table");
  }

  // Builds the code of nLengths lengths; false for an over-subscribed set
  // (an incomplete one is allowed only for a single code, as in deflate).
  static bool Build(Huffman* pH, const uint8_t* pLengths, int nLengths) {
    memset(pH->nCount, 0, sizeof(pH->nCount));
    for (int i = 0; i < nLengths; ++i) ++pH->nCount[pLengths[i]];
    // No codes at all is accepted, as a block of literals needs no distances. Decode then finds
    // every count zero and stops if such a code is asked for.
    if (pH->nCount[0] == nLengths) return true;
    // nLeft is the number of codes still free at each length: it doubles with each added bit and
    // loses the codes used. Three codes of length 1 give 2 - 3 = -1, which no prefix code can
    // hold.
    int nLeft = 1;
    for (int nLen = 1; nLen <= kMaxBits; ++nLen) {
      nLeft <<= 1;
      nLeft -= pH->nCount[nLen];
      if (nLeft < 0) return false;
    }
    // Where each length's symbols begin in nSymbol. Filling in symbol order keeps the symbols of
    // one length ascending, as the canonical code requires.
    uint16_t nOffsets[kMaxBits + 1];
    nOffsets[1] = 0;
    for (int nLen = 1; nLen < kMaxBits; ++nLen)
      nOffsets[nLen + 1] = nOffsets[nLen] + pH->nCount[nLen];
    for (int i = 0; i < nLengths; ++i)
      if (pLengths[i] != 0)
        pH->nSymbol[nOffsets[pLengths[i]]++] = static_cast<uint16_t>(i);
    return true;
  }

  void Codes(const Huffman& lengths, const Huffman& distances) {
    static const uint16_t kLenBase[29] = {
        3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
        31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static const uint8_t kLenExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1,
                                          1, 1, 2, 2, 2, 2, 3, 3, 3, 3,
                                          4, 4, 4, 4, 5, 5, 5, 5, 0};
    static const uint16_t kDistBase[30] = {
        1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
        33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
        1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    static const uint8_t kDistExtra[30] = {
        0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
        6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
    for (;;) {
      int iSymbol = Decode(lengths);
      if (iSymbol < 256) {
        Put(static_cast<char>(iSymbol));
        continue;
      }
      if (iSymbol == 256) return;
      iSymbol -= 257;
      if (iSymbol >= 29) Stop(GUNZIP_DAMAGED, "a length code out of range");
      // Symbol 265 is index 8: base 11 with one extra bit, so a length of 11 or 12.
      const size_t nLen = kLenBase[iSymbol] + Bits(kLenExtra[iSymbol]);
      const int iDist = Decode(distances);
      if (iDist >= 30) Stop(GUNZIP_DAMAGED, "a distance code out of range");
      const size_t nDist = kDistBase[iDist] + Bits(kDistExtra[iDist]);
      if (nDist > m_pOut->size() - m_nStart)
        Stop(GUNZIP_DAMAGED, "a distance back before the start");
      // Copied byte by byte because the source may overlap what is being written. After "a",
      // distance 1 and length 3 give "aaaa": the size grows with each Put, so the source moves
      // along too.
      for (size_t i = 0; i < nLen; ++i) Put((*m_pOut)[m_pOut->size() - nDist]);
    }
  }

  void Fixed() {
    uint8_t lengths[288];
    for (int i = 0; i < 144; ++i) lengths[i] = 8;
    for (int i = 144; i < 256; ++i) lengths[i] = 9;
    for (int i = 256; i < 280; ++i) lengths[i] = 7;
    for (int i = 280; i < 288; ++i) lengths[i] = 8;
    Huffman stLengths, stDistances;
    Build(&stLengths, lengths, 288);
    // The same array is used again for the distances, which is possible because Build has already
    // taken what it needs from the lengths.
    for (int i = 0; i < 30; ++i) lengths[i] = 5;
    Build(&stDistances, lengths, 30);
    Codes(stLengths, stDistances);
  }

  void Dynamic() {
    static const uint8_t kOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                       11, 4,  12, 3, 13, 2, 14, 1, 15};
    const int nLen = Bits(5) + 257;
    const int nDist = Bits(5) + 1;
    const int nCode = Bits(4) + 4;
    if (nLen > 286 || nDist > 30)
      Stop(GUNZIP_DAMAGED, "too many codes in a block's table");
    // Room for the largest table, 286 + 30 = 316 lengths, which the check above guarantees. Zeros
    // stand for the code lengths the block does not send.
    uint8_t lengths[320] = {0};
    for (int i = 0; i < nCode; ++i)
      lengths[kOrder[i]] = static_cast<uint8_t>(Bits(3));
    Huffman stCodes;
    if (!Build(&stCodes, lengths, 19))
      Stop(GUNZIP_DAMAGED, "a bad table of code lengths");
    int iIndex = 0;
    // Both tables are read as one run of lengths, since a repeat may begin in the first and end in
    // the second.
    while (iIndex < nLen + nDist) {
      int iSymbol = Decode(stCodes);
      if (iSymbol < 16) {
        lengths[iIndex++] = static_cast<uint8_t>(iSymbol);
        continue;
      }
      uint8_t nRepeated = 0;
      int nTimes;
      if (iSymbol == 16) {
        if (iIndex == 0) Stop(GUNZIP_DAMAGED, "a repeat with nothing before");
        nRepeated = lengths[iIndex - 1];
        nTimes = 3 + Bits(2);
      } else if (iSymbol == 17) {
        nTimes = 3 + Bits(3);
      } else {
        nTimes = 11 + Bits(7);
      }
      if (iIndex + nTimes > nLen + nDist)
        Stop(GUNZIP_DAMAGED, "code lengths beyond the table");
      while (nTimes-- > 0) lengths[iIndex++] = nRepeated;
    }
    // Index 256 is within the first table, because nLen is at least 257. Without an end code Codes
    // could leave the block only through a fault.
    if (lengths[256] == 0) Stop(GUNZIP_DAMAGED, "a block without an end code");
    Huffman stLengths, stDistances;
    if (!Build(&stLengths, lengths, nLen) ||
        !Build(&stDistances, lengths + nLen, nDist))
      Stop(GUNZIP_DAMAGED, "a bad code table");
    Codes(stLengths, stDistances);
  }

  const unsigned char* m_p;
  size_t m_n;
  size_t m_nMax;
  std::string* m_pOut;
  size_t m_nPos = 0;
  size_t m_nStart = 0;  // where this stream's output began
  uint32_t m_nBitBuf = 0;
  int m_nBitCount = 0;
};

uint32_t Crc32(const char* p, size_t n) {
  static uint32_t table[256];
  static bool bMade = false;
  if (!bMade) {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      // The polynomial is in reversed bit order, to match a CRC that takes the lowest bit first
      // and shifts right.
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[i] = c;
    }
    bMade = true;
  }
  uint32_t nCrc = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i)
    nCrc =
        table[(nCrc ^ static_cast<unsigned char>(p[i])) & 0xFF] ^ (nCrc >> 8);
  return nCrc ^ 0xFFFFFFFFu;
}

// Only the top byte needs the cast: shifted by 24 as an int, a value of 0x80 or more would not
// fit.
uint32_t Le32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

// The position of a member's deflate stream after its header (RFC 1952
// 2.3), from nPos.
size_t SkipHeader(const unsigned char* p, size_t n, size_t nPos) {
  if (nPos + 10 > n) throw InflateStop{GUNZIP_DAMAGED, "cut short"};
  if (p[nPos] != 0x1F || p[nPos + 1] != 0x8B || p[nPos + 2] != 8)
    throw InflateStop{GUNZIP_DAMAGED, "not a gzip member of deflate data"};
  const unsigned char nFlags = p[nPos + 3];
  size_t i = nPos + 10;
  if (nFlags & 4) {  // FEXTRA
    if (i + 2 > n) throw InflateStop{GUNZIP_DAMAGED, "cut short"};
    i += 2 + (p[i] | (p[i + 1] << 8));
  }
  for (int k = 8; k <= 16; k <<= 1) {  // FNAME, FCOMMENT: zero-ended
    if ((nFlags & k) == 0) continue;
    while (i < n && p[i] != 0) ++i;
    ++i;
  }
  if (nFlags & 2) i += 2;  // FHCRC
  // One test covers all the optional fields: an extra field that is too long, or a name without
  // its zero byte, leaves i beyond n.
  if (i > n) throw InflateStop{GUNZIP_DAMAGED, "cut short"};
  return i;
}

}  // namespace

GunzipResult Gunzip(const std::string& strGzip, size_t nMaxBytes,
                    std::string* pOut, std::string* pError) {
  const unsigned char* p =
      reinterpret_cast<const unsigned char*>(strGzip.data());
  const size_t n = strGzip.size();
  pOut->clear();
  size_t nPos = 0;
  try {
    CInflater inflater(p, n, nMaxBytes, pOut);
    // The body runs at least once, so an empty file is reported as cut short, not as an empty
    // result. Bytes after a trailer must form another whole member.
    do {
      const size_t nStart = pOut->size();
      nPos = inflater.Inflate(SkipHeader(p, n, nPos));
      if (nPos + 8 > n) throw InflateStop{GUNZIP_DAMAGED, "cut short"};
      const size_t nMember = pOut->size() - nStart;
      // The trailer is the CRC, then the length modulo 2^32, both of this member's output alone.
      if (Crc32(pOut->data() + nStart, nMember) != Le32(p + nPos) ||
          static_cast<uint32_t>(nMember) != Le32(p + nPos + 4))
        throw InflateStop{GUNZIP_DAMAGED,
                          "its length or CRC is not that of its data"};
      nPos += 8;
    } while (nPos < n);
  } catch (const InflateStop& stop) {
    *pError =
        stop.eResult == GUNZIP_TOO_LARGE
            ? "it decompresses to more than " + std::to_string(nMaxBytes) +
                  " bytes"
            : std::string("its compressed data is damaged (") + stop.pWhy + ")";
    // Also discards members that had passed their checks, so the caller never gets part of a file.
    pOut->clear();
    return stop.eResult;
  }
  return GUNZIP_DONE;
}
