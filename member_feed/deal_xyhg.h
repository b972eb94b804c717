// The member feed: loads the member XML file once a day into records held in
// identifier order, in one block, and sends one record per timer step.
#ifndef TAVRINK_MEMBER_FEED_DEAL_XYHG_H_
#define TAVRINK_MEMBER_FEED_DEAL_XYHG_H_

#include <cstddef>
#include <cstdint>

#include "host_link/host_api.h"
#include "host_link/messaging.h"
#include "member_feed/bond_member_info.h"
#include "member_feed/failed_version.h"
#include "member_feed/member_records.h"

class CMemberStore;
struct MemberElementTexts;

// Sizes of the member file's text buffers.
enum {
  XYHG_TEXT_BUFFER = 128,  // a name, read (at most 127 bytes) or converted
  XYHG_WIDE_BUFFER = 512,  // UTF-16 units of the intermediate conversion
  XYHG_ID_READ = 31,       // bytes of an identifier that count
  XYHG_ID_BUFFER = 32      // the trimmed identifier and its terminator
};

class CDealXyhg {
 public:
  // Reads the member file path ("qarn"/"bondmbrinfo") when pConfig is
  // given; pConfig may be null and is not owned.
  explicit CDealXyhg(IHostConfig* pConfig);
  virtual ~CDealXyhg();

  // Creates the missing packer and bus message, resolves the date templates
  // of the path in place, checks that the file exists. 0 ready (also with
  // no path); -1 no packer, -2 no bus message, -3 date template not
  // resolved, -4 no file at the path. Stops at the first failure.
  int Init();
  // Drops the loaded members and loads the member file's: 0 (also when the
  // root holds no "Member"), or -1 (no path, file not read or not
  // well-formed, no root, no memory). A later load starts a new pass. A
  // file that failed on its content or for want of memory is not read
  // again while its size and modification time stay, for up to
  // kFailedVersionRetryMillis: the load fails again at once with the same
  // line.
  int PrepareXyhgLend();
  // One timer step: sends the next record of the pass; 0 while records
  // remain, 1 when the pass is through, the list is empty, there is no
  // configuration, or the trading-date check holds the list back.
  int DealTimeCall();
  // Compares the date in the file name (the 8 characters before a
  // four-character extension, after the last backslash or slash) with the
  // configured trading date ("init_date"/"1"): 0 when they agree or there
  // is no path, 1 when they differ.
  int CheckInitDate();
  // Packs the record at m_itSend; called only while it points at one.
  void PackJysInfo();
  // Sends the last pack as a member message: 0 handed to the host; -1 no
  // packer or bus message, or no packed buffer; -2 no message buffer or
  // field; -3 no send callback registered.
  int SendJysInfo();
  // Converts the zero-terminated UTF-8 text src into the ANSI code page.
  // dst must hold XYHG_TEXT_BUFFER (128) bytes: the conversion never writes
  // more, and a text whose result does not fit leaves dst empty. 0; -1 when
  // an argument is null (logged) or the text did not fit.
  int Utf8ToAnsi(const char* src, char* dst);
  // Copies src without its leading and trailing spaces (0x20 only) to the
  // start of dst, writing no terminator: dst must be zero-filled and hold
  // strlen(src) + 1 bytes. An empty or all-space src leaves dst untouched.
  void Trim(const char* src, char* dst);

 private:
  CDealXyhg(const CDealXyhg&) = delete;
  CDealXyhg& operator=(const CDealXyhg&) = delete;
  void ClearMembers();
  // Trim into a field of nField bytes: the trimmed text is cut to
  // nField - 1 bytes without splitting a double-byte character (and without
  // the spaces the cut leaves at its end), so that a zero-filled field
  // keeps its terminator. No terminator is written: the bytes written.
  size_t TrimToField(const char* src, char* field, size_t nField);
  // Makes the record of one member element of the file, as its element
  // closes, and appends it to pStore; an element without an identifier
  // makes none. The store refuses it when it finds no memory.
  void ReadMember(const MemberElementTexts& texts, CMemberStore* pStore);
  // Writes a new record's name field of nField bytes from the nText bytes
  // of UTF-8 at pText of a member element's child, as TrimToField does;
  // nothing when pText is null. The bytes written.
  size_t ReadName(const char* pText, size_t nText, char* pField, size_t nField);

  char m_szFilePath[1024];
  IF2PackerV2* m_IF2PackerV2;
  ESBMessage* m_pESBMessge;
  // The loaded members, in identifier order (member_records.h), and the
  // next to send.
  CMemberRecords m_MemberRecords;
  const MemberRecord* m_itSend;
  uint32_t m_nSendPos;
  IHostConfig* m_pConfig;
  CFailedVersion m_FailedVersion;  // the file's last version that failed

  friend class CMemberCollector;  // hands ReadMember the file's members
  friend class CDealXyhgProbe;    // tests read the records and the position
};

#endif  // TAVRINK_MEMBER_FEED_DEAL_XYHG_H_
