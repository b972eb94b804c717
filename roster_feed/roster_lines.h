// The lines of one roster file, held compactly: the kept bytes of every line
// one after another in one buffer, and where each line ends. A million-line
// file costs its own size plus four bytes a line, not a heap string a line.
#ifndef TAVRINK_ROSTER_FEED_ROSTER_LINES_H_
#define TAVRINK_ROSTER_FEED_ROSTER_LINES_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// Results of CRosterLines::ReadFrom.
enum {
  ROSTER_READ_OK = 0,
  ROSTER_READ_ERROR = 1,  // the stream reported an error before its end
  ROSTER_NO_MEMORY = 2    // the file does not fit into memory
};

class CRosterLines {
 public:
  // Pieces longer than this are split into lines of their own.
  static const size_t kMaxPiece = 1023;

  CRosterLines();

  int Count() const { return static_cast<int>(m_vecEnds.size()); }
  bool Empty() const { return m_vecEnds.empty(); }
  // Line i (0 <= i < Count()): its bytes and their number. Lines may hold
  // any byte value, zero included; they are never empty.
  const char* Data(int i) const;
  size_t Length(int i) const;
  std::string Line(int i) const { return std::string(Data(i), Length(i)); }

  void Clear();
  void Swap(CRosterLines& other);

  // Replaces the held lines by those of the rest of pFile, read to its end.
  // The file is cut into pieces as by reads of at most kMaxPiece bytes that
  // stop after a line feed; from each piece, the text from its last line
  // feed on and then from its last carriage return on is removed, and what
  // is left, when not empty, is one line. ROSTER_READ_OK, or one of the
  // failures above, after which the held lines are unspecified (read into a
  // fresh object and swap it in on success). pFile stays open.
  int ReadFrom(FILE* pFile);
  // The same with the caller's idea of how many bytes are left in pFile
  // (-1 when unknown). Only a hint that sizes the first buffer: a stream
  // that turns out longer is still read to its end.
  int ReadFrom(FILE* pFile, long long nSizeHint);

 private:
  CRosterLines(const CRosterLines&) = delete;
  CRosterLines& operator=(const CRosterLines&) = delete;

  // Reads all of pFile into m_pData; sets m_nData.
  int ReadAll(FILE* pFile, long long nSizeHint);
  // Cuts m_pData[0, m_nData) into lines in place, moving kept bytes down.
  void Split();

  std::unique_ptr<char[]> m_pData;
  size_t m_nData;      // bytes in use in m_pData
  size_t m_nCapacity;  // bytes allocated for m_pData
  // End offset of each line in m_pData; line i begins where line i-1 ends.
  // 32 bits a line: a file of 4 GiB or more is refused as too large.
  std::vector<uint32_t> m_vecEnds;
};

#endif  // TAVRINK_ROSTER_FEED_ROSTER_LINES_H_
