// The records of a pass as the module sent them: what check compares with
// the day's files and diff compares between two days.
#ifndef TAVRINK_HOST_RECORDS_SENT_RECORDS_H_
#define TAVRINK_HOST_RECORDS_SENT_RECORDS_H_

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// A record as sent: its values in pack order, the bytes as packed (GBK).
// check and diff hold every record of a day (of two days), hundreds of
// thousands of them: so each is one block, its values each after their
// length, rather than a string per value.
class SentRecord {
 public:
  SentRecord() = default;
  SentRecord(std::initializer_list<std::string> values);

  void push_back(const std::string& strValue);
  size_t size() const;
  // The i-th value (i < size()).
  std::string operator[](size_t i) const;
  // The same, as a view of the record's own bytes.
  std::string_view Value(size_t i) const;
  std::vector<std::string> Values() const;

 private:
  friend class SentList;
  // Each value: its length in one byte, or 0xFF and four bytes; its bytes.
  std::string m_strBlock;
};

// A list's records as sent, in order of sending, their blocks packed into
// chunks of a mebibyte: a day's roster runs to hundreds of thousands of
// records, and an allocation for each would take more than their bytes.
class SentList {
 public:
  SentList() = default;
  SentList(std::initializer_list<SentRecord> records);

  void push_back(const SentRecord& record);
  size_t size() const { return m_vecAt.size(); }
  bool empty() const { return m_vecAt.empty(); }
  // A copy of the i-th record (i < size()).
  SentRecord operator[](size_t i) const;
  // Its value iField, as a view of the list's own bytes.
  std::string_view Value(size_t i, size_t iField) const;
  // Frees every record.
  void clear();

 private:
  std::string_view Block(size_t i) const;

  std::vector<std::string> m_vecChunks;  // each reserved whole, never moved
  std::vector<uint64_t> m_vecAt;         // record i: chunk << 32 | offset in it
};

#endif  // TAVRINK_HOST_RECORDS_SENT_RECORDS_H_
