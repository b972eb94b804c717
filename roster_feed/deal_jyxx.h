// A roster feed (investors or traders): loads its tab-separated file once a
// day and sends one line per timer step.
#ifndef TAVRINK_ROSTER_FEED_DEAL_JYXX_H_
#define TAVRINK_ROSTER_FEED_DEAL_JYXX_H_

#include <cstddef>
#include <string>

#include "host_link/host_api.h"
#include "host_link/messaging.h"
#include "platform/platform.h"
#include "roster_feed/bond_roster_info.h"
#include "roster_feed/roster_layout.h"
#include "roster_feed/roster_lines.h"
#include "roster_feed/roster_quiet.h"

class CDealJyxx {
 public:
  // pKey is the configuration key of the file; it chooses the feed's kind
  // (RosterLayoutForKey): one that contains "investor" makes an investor
  // feed, any other a trader feed. The path
  // is read from section "qarn" under pKey, at most 1023 bytes of it.
  CDealJyxx(IHostConfig* pConfig, const char* pKey);
  // Frees the packer's last buffer and releases the packer and the bus
  // message.
  virtual ~CDealJyxx();

  // Creates the packer and the bus message when missing, resolves the date
  // templates of the path and checks that something of that name exists.
  // 0 ready (also without a path); -1 no packer, -2 no bus message, -3 date
  // templates not resolved, -4 no such file.
  int Init();
  // Reads the whole file anew. 0 loaded; -2 file not opened, -3 no path
  // configured, -4 read error, -5 not enough memory, -6 the file's size or
  // modification time changed while it was read (a file still being
  // written). On any failure the lines of the last good load stay, so a
  // partly read file never replaces them. The send position is kept either
  // way.
  int LoadFromFile();
  // One timer step: 0 when a line was taken (sent or not, also when there
  // was no memory to cut its fields), 1 when none is left (the position
  // then goes back to the first line). The step that starts a pass first
  // looks at the file's stamp, and reads a version it has not seen when
  // it is at least as long as the bytes loaded: the same bytes again (a
  // file only touched, or delivered twice) change nothing; a file that
  // has grown and still begins with the bytes loaded was loaded while it
  // was being written, and is loaded again, so that the pass sends the
  // whole list; any other change is logged once per version of the file
  // and keeps the lines until the next day's load.
  //
  // A last line without a line end is held back (not sent) under the rule
  // of roster_feed/roster_quiet.h; the step that reaches it looks at the
  // stamp too, so that it goes out in that step once its wait is over.
  // While a line is held, a change other than an append is decided only
  // once the file has kept one stamp for kRosterQuietMillis: the same
  // bytes or an append by then keep it, other bytes drop it for the day.
  int SendStep();
  // Packs the fields of the line being sent and hands the message to the
  // host; failures are logged only.
  void SendInfo();
  // Field n (from 1) of strLine split at pSep, at most 511 bytes of it and
  // never half of a double-byte character; empty when there is no such
  // field.
  std::string GetPart(std::string strLine, const char* pSep, int n);
  // Copies pSrc without its leading and trailing spaces (0x20 only) into
  // the field pDst of nDstSize bytes, cut to nDstSize - 1 bytes without
  // leaving half of a double-byte character, and zero-terminated. An empty
  // or all-space source copies nothing.
  void Trim(const char* pSrc, char* pDst, size_t nDstSize);

 private:
  CDealJyxx(const CDealJyxx&) = delete;
  CDealJyxx& operator=(const CDealJyxx&) = delete;
  // The value record that layout fills: m_stInvestor or m_stTrader.
  char* ValueRecord(const RosterLayout& layout);

  // Reads the file into lines, with the stamp of the version read in
  // *pStamp (*pStamped false when the file has none, as a device or a
  // pipe). Results and log lines as for LoadFromFile; the held lines are
  // not touched.
  int ReadLines(CRosterLines& lines, PlatformFileStamp* pStamp, bool* pStamped);
  // At the start of a pass, and at the step that reaches a held line:
  // compares the file's stamp with the version looked at last, reads a new
  // version once (LookAtVersion), and ends the wait of a held line once
  // the version has kept its stamp for kRosterQuietMillis.
  void CheckFileVersion();
  // Decides on the version stamped stNow, first seen now: false when it
  // had to be read and the read failed (the next look tries again).
  bool LookAtVersion(PlatformFileStamp stNow);
  // Swaps m_vecSpare in as the held lines, of the version stamped stRead,
  // with an open last line held back when the file can be watched.
  void TakeLines(const PlatformFileStamp& stRead, bool bStamped);

  char m_szFilePath[1024];
  BondInvestorInfo m_stInvestor;
  BondTraderInfo m_stTrader;
  int m_nLineCount;
  int m_nSendPos;
  // The file's non-empty lines in file order, line ends removed.
  CRosterLines m_vecLines;
  // Where the next version is read, beside m_vecLines, which it replaces
  // only once read whole: the blocks of the version before, kept so that a
  // load reads into memory the process already has.
  CRosterLines m_vecSpare;
  IF2PackerV2* m_IF2PackerV2;
  ESBMessage* m_pESBMessge;
  std::string m_strPart[5];
  int m_nColumnCount;
  IHostConfig* m_pConfig;
  // The version of the file looked at last: the one loaded, or a later one
  // already looked at, first seen at m_nSeenAt (PlatformMonotonicMillis).
  // m_bSeenDiffers: that version is neither the bytes loaded nor an
  // append to them. Only while m_bStamped: a file without a stamp is not
  // watched.
  PlatformFileStamp m_stSeenStamp;
  int64_t m_nSeenAt;
  bool m_bSeenDiffers;
  bool m_bStamped;
  // m_vecLines withholds its open last line (so m_nLineCount, equal to
  // m_vecLines.Count(), does not count it) and waits for the file to be
  // still. A line withheld once its wait ended with other bytes in the
  // file stays withheld for the day, no longer held.
  bool m_bLastLineHeld;
};

#endif  // TAVRINK_ROSTER_FEED_DEAL_JYXX_H_
