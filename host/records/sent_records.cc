/*
 * Stores records as byte blocks in which each value follows its length; a SentList copies such a
 * block, behind a four-byte length of its own, into a chunk shared with other records. Values are
 * found by walking the lengths from the start of the block, so a later field costs more steps.
 * Four-byte lengths are written lowest byte first, and the writing and reading loops must agree on
 * that.
 */
#include "host/records/sent_records.h"

#include <algorithm>

SentRecord::SentRecord(std::initializer_list<std::string> values) {
  for (const std::string& strValue : values) push_back(strValue);
}

void SentRecord::push_back(const std::string& strValue) {
  const size_t n = strValue.size();
  // Lengths up to 254 take one byte. 255 already needs the long form, as 0xFF is the marker: FF,
  // then FF 00 00 00.
  if (n < 0xFF) {
    m_strBlock.push_back(static_cast<char>(n));
  } else {
    m_strBlock.push_back(static_cast<char>(0xFF));
    for (int k = 0; k < 4; ++k)
      m_strBlock.push_back(static_cast<char>((n >> (8 * k)) & 0xFF));
  }
  m_strBlock += strValue;
}

namespace {

// The value at *pAt of a record's block: its start and length; *pAt moves
// past it.
void NextValue(std::string_view strBlock, size_t* pAt, size_t* pStart,
               size_t* pLength) {
  size_t at = *pAt;
  // The cast keeps a length byte above 127 from turning negative where char is signed.
  size_t n = static_cast<unsigned char>(strBlock[at++]);
  if (n == 0xFF) {
    n = 0;
    for (int k = 0; k < 4; ++k)
      n |= static_cast<size_t>(static_cast<unsigned char>(strBlock[at++]))
           << (8 * k);
  }
  *pStart = at;
  *pLength = n;
  *pAt = at + n;
}

std::string_view ValueOfBlock(std::string_view strBlock, size_t i) {
  size_t at = 0, start = 0, length = 0;
  for (size_t k = 0; k <= i; ++k) NextValue(strBlock, &at, &start, &length);
  return strBlock.substr(start, length);
}

const size_t kChunkBytes = 1 << 20;

}  // namespace

size_t SentRecord::size() const {
  size_t n = 0, at = 0, start = 0, length = 0;
  for (; at < m_strBlock.size(); ++n)
    NextValue(m_strBlock, &at, &start, &length);
  return n;
}

std::string SentRecord::operator[](size_t i) const {
  return std::string(Value(i));
}

std::string_view SentRecord::Value(size_t i) const {
  return ValueOfBlock(m_strBlock, i);
}

std::vector<std::string> SentRecord::Values() const {
  std::vector<std::string> vecValues;
  size_t at = 0, start = 0, length = 0;
  while (at < m_strBlock.size()) {
    NextValue(m_strBlock, &at, &start, &length);
    vecValues.push_back(m_strBlock.substr(start, length));
  }
  return vecValues;
}

SentList::SentList(std::initializer_list<SentRecord> records) {
  for (const SentRecord& record : records) push_back(record);
}

void SentList::push_back(const SentRecord& record) {
  const std::string& strBlock = record.m_strBlock;
  const size_t nNeed = 4 + strBlock.size();
  // A record is never split over two chunks, and a chunk is never filled past its capacity, so its
  // bytes stay in place and views from Value survive later additions.
  if (m_vecChunks.empty() ||
      m_vecChunks.back().capacity() - m_vecChunks.back().size() < nNeed) {
    m_vecChunks.emplace_back();
    // A record that needs more than a mebibyte gets a chunk of its own size.
    m_vecChunks.back().reserve(std::max(kChunkBytes, nNeed));
  }
  std::string& strChunk = m_vecChunks.back();
  // Taken before the length is appended, so the offset points at the length. Offset 100 in the
  // third chunk is 2 << 32 | 100, or 8589934692.
  m_vecAt.push_back((static_cast<uint64_t>(m_vecChunks.size() - 1) << 32) |
                    strChunk.size());
  const size_t n = strBlock.size();
  for (int k = 0; k < 4; ++k)
    strChunk.push_back(static_cast<char>((n >> (8 * k)) & 0xFF));
  strChunk += strBlock;
}

std::string_view SentList::Block(size_t i) const {
  const std::string& strChunk = m_vecChunks[m_vecAt[i] >> 32];
  const size_t at = static_cast<size_t>(m_vecAt[i] & 0xFFFFFFFFu);
  size_t n = 0;
  for (int k = 0; k < 4; ++k)
    n |= static_cast<size_t>(static_cast<unsigned char>(strChunk[at + k]))
         << (8 * k);
  return std::string_view(strChunk).substr(at + 4, n);
}

SentRecord SentList::operator[](size_t i) const {
  SentRecord record;
  record.m_strBlock = std::string(Block(i));
  return record;
}

std::string_view SentList::Value(size_t i, size_t iField) const {
  return ValueOfBlock(Block(i), iField);
}

void SentList::clear() {
  // Swapping with an empty vector gives the memory back; vector::clear would keep the capacity.
  std::vector<std::string>().swap(m_vecChunks);
  std::vector<uint64_t>().swap(m_vecAt);
}
