// The lines of one roster file, held compactly: the file's bytes in one
// block, and where each line lies in it. A million-line file costs its own
// size plus about eight bytes a line, not a heap string a line.
#ifndef TAVRINK_ROSTER_FEED_ROSTER_LINES_H_
#define TAVRINK_ROSTER_FEED_ROSTER_LINES_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// Results of CRosterLines::ReadFrom.
enum {
  ROSTER_READ_OK = 0,
  ROSTER_READ_ERROR = 1,  // the stream reported an error before its end
  ROSTER_NO_MEMORY = 2    // the file does not fit into memory
};

class CRosterLines {
 public:
  CRosterLines();
  ~CRosterLines();

  // The lines to send: every line read but a withheld open last line.
  int Count() const {
    return static_cast<int>(m_nSpans - (m_bWithheld ? 1 : 0));
  }
  // True when no line was read at all; a withheld line is a line read.
  bool Empty() const { return m_nSpans == 0; }
  // Line i (0 <= i < Count()): its bytes and their number. Lines may hold
  // any byte value, zero included; they are never empty.
  const char* Data(int i) const { return m_pData + m_pSpans[i].nStart; }
  size_t Length(int i) const { return m_pSpans[i].nLength; }
  std::string Line(int i) const { return std::string(Data(i), Length(i)); }
  // The number of bytes read, line ends and skipped lines included.
  size_t ByteCount() const { return m_nData; }
  // True when the last line has no line feed behind it: the file ended
  // there, or a writer had not yet written the rest of that line.
  bool LastLineOpen() const { return m_bLastLineOpen; }
  // True when these lines were read from a file that holds all the bytes
  // other was read from, and more behind them: other's file after an
  // append.
  bool Extends(const CRosterLines& other) const;
  // True when these lines were read from exactly the bytes other was read
  // from.
  bool SameBytes(const CRosterLines& other) const;

  // Takes an open last line out of Count() until ReleaseOpenLine; true
  // when a line is withheld (there was an open last line).
  bool WithholdOpenLine();
  void ReleaseOpenLine() { m_bWithheld = false; }
  bool OpenLineWithheld() const { return m_bWithheld; }

  void Clear();
  void Swap(CRosterLines& other);

  // Replaces the held lines by those of the rest of pFile, read to its end.
  // The file is cut after each line feed, however long the text between two
  // of them; from each piece, the line feed and then the text from its last
  // carriage return on are removed, and what is left, when not empty, is
  // one line; none is withheld. ROSTER_READ_OK, or one of the failures
  // above, after which nothing is held (read into an object of its own and
  // swap it in on success). pFile stays open.
  //
  // The blocks of an earlier read are read into again when they fit and
  // are not more than about twice too large: a fresh block's pages are
  // zeroed by the system at their first touch, which costs about as much
  // as the read. After ROSTER_NO_MEMORY every block is freed.
  int ReadFrom(FILE* pFile);
  // The same with the caller's idea of how many bytes are left in pFile
  // (-1 when unknown). Only a hint that sizes the first buffer: a stream
  // that turns out longer is still read to its end.
  int ReadFrom(FILE* pFile, long long nSizeHint);

 private:
  CRosterLines(const CRosterLines&) = delete;
  CRosterLines& operator=(const CRosterLines&) = delete;

  struct Span {
    uint32_t nStart;
    uint32_t nLength;
  };

  // Reads all of pFile into m_pData; sets m_nData.
  int ReadAll(FILE* pFile, long long nSizeHint);
  // Finds the lines in m_pData[0, m_nData); false when the index did not
  // fit into memory.
  bool Split();
  // Makes room for one more span; false when there is no memory for it.
  bool GrowSpans();
  // True when a block of nCapacity units serves a need of nNeed.
  static bool Reuse(size_t nCapacity, size_t nNeed);

  char* m_pData;       // from PlatformAllocLarge, m_nCapacity bytes
  size_t m_nData;      // bytes read into m_pData
  size_t m_nCapacity;  // bytes allocated for m_pData
  // Where each line lies, in file order; from PlatformAllocLarge too, sized
  // from the line length at the start of the file so that it rarely grows.
  // 32-bit offsets: a file of 2 GiB or more is refused as too large.
  Span* m_pSpans;
  size_t m_nSpans;
  size_t m_nSpanCapacity;
  bool m_bLastLineOpen;
  bool m_bWithheld;  // the open last line is not counted
};

#endif  // TAVRINK_ROSTER_FEED_ROSTER_LINES_H_
