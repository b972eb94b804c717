// Loading the member file: one record per member element, made as the
// element closes, the first element of an identifier winning; the records
// then sorted once into one block.
#include <cstring>

#include "host_link/log_channel.h"
#include "member_feed/deal_xyhg.h"
#include "member_feed/member_records.h"
#include "member_feed/member_walk.h"

namespace {

const char kLoadFailed[] = "[CDealXyhg::PrepareXyhgLend] 加载文件失败!";
const char kNoRoot[] = "[CDealXyhg::PrepareXyhgLend] 根元素为空!";
const char kNoRecord[] =
    "[CDealXyhg::PrepareXyhgLend] 创建交易商结构体指针失败!";

// At most nMax bytes of the nText bytes of UTF-8 at p, zero-terminated, in
// pBuffer (nMax + 1 bytes), without the start of a character that the cut
// would split: such a piece would reach the converter as a bad sequence and
// go out as '?'. Bytes that are no UTF-8 are cut where they fall.
const char* Utf8Prefix(const char* p, size_t nText, size_t nMax,
                       char* pBuffer) {
  if (nText <= nMax) {
    memcpy(pBuffer, p, nText);
    pBuffer[nText] = 0;
    return pBuffer;
  }
  const unsigned char* u = reinterpret_cast<const unsigned char*>(p);
  memcpy(pBuffer, p, nMax);
  pBuffer[nMax] = 0;
  if ((u[nMax] & 0xC0) != 0x80) return pBuffer;
  // The cut falls behind a continuation byte: find its sequence's first
  // byte, at most three bytes back.
  size_t iLead = nMax;
  while (iLead > 0 && nMax - iLead < 3 && (u[iLead - 1] & 0xC0) == 0x80)
    --iLead;
  if (iLead == 0) return pBuffer;
  --iLead;
  const unsigned char c = u[iLead];
  const size_t nSeq = c >= 0xF0 && c <= 0xF4   ? 4
                      : c >= 0xE0 && c <= 0xEF ? 3
                      : c >= 0xC2 && c <= 0xDF ? 2
                                               : 0;
  if (nSeq > nMax - iLead) pBuffer[iLead] = 0;
  return pBuffer;
}

}  // namespace

// The walk's members, made records of by the feed.
class CMemberCollector : public IMemberElementSink {
 public:
  CMemberCollector(CDealXyhg* pFeed, CMemberStore* pStore)
      : m_pFeed(pFeed), m_pStore(pStore) {}
  void OnMember(const MemberElementTexts& texts) override {
    m_pFeed->ReadMember(texts, m_pStore);
  }

 private:
  CDealXyhg* m_pFeed;
  CMemberStore* m_pStore;
};

int CDealXyhg::PrepareXyhgLend() {
  if (m_szFilePath[0] == 0) {
    TVK_LOG(LOG_NOTICE, "[CDealXyhg::PrepareXyhgLend] 入参为空!");
    return -1;
  }
  // An earlier day's members are never sent once a new load has begun,
  // whether it succeeds or not.
  ClearMembers();
  if (const char* pFailed = m_FailedVersion.Recall(m_szFilePath)) {
    TVK_LOG(LOG_NOTICE, pFailed);
    return -1;
  }

  // A file that does not parse, nests too deep or finds no memory is not
  // loaded, however many members were read before its fault showed: the
  // store frees them.
  CMemberStore store;
  CMemberCollector collector(this, &store);
  MemberWalkRoom room;  // the text's block, for the records if they fit
  const MemberWalkResult result =
      WalkMemberFile(m_szFilePath, &collector, &room);
  if (result.eError != MEMBER_XML_OK) {
    // A file too large for the memory there is now is remembered like a
    // broken one: a parse that runs out costs as much as a whole load, and
    // must not come at every timer call. Unlike a broken file's, its next
    // attempt may succeed, when memory was freed meanwhile.
    m_FailedVersion.Remember(m_szFilePath, kLoadFailed);
    TVK_LOG(LOG_NOTICE, kLoadFailed);
    return -1;
  }
  if (!result.bRoot) {
    m_FailedVersion.Remember(m_szFilePath, kNoRoot);
    TVK_LOG(LOG_NOTICE, kNoRoot);
    return -1;
  }
  // A record that found no room ends the load; the members read before it
  // are kept, unless the sorted block finds no room either.
  const bool bWhole = !store.Full();
  if (!store.MoveSorted(&m_MemberRecords, &room.pBlock, room.nBytes) ||
      !bWhole) {
    // No memory for the records: the same back-off as for the parse.
    m_FailedVersion.Remember(m_szFilePath, kNoRecord);
    TVK_LOG(LOG_NOTICE, kNoRecord);
    return -1;
  }
  return 0;
}

void CDealXyhg::ReadMember(const MemberElementTexts& texts,
                           CMemberStore* pStore) {
  if (texts.stId.pText == nullptr || pStore->Full()) return;
  char szRead[XYHG_TEXT_BUFFER];
  const size_t nMax = XYHG_ID_READ;
  const size_t nRead = texts.stId.nText < nMax ? texts.stId.nText : nMax;
  memcpy(szRead, texts.stId.pText, nRead);
  szRead[nRead] = 0;
  char szId[XYHG_ID_BUFFER] = {0};
  Trim(szRead, szId);
  // A text of spaces alone (written as references) identifies nothing.
  if (szId[0] == 0) return;
  // The names as their fields are to hold them, without their terminators:
  // the store takes their lengths, the record is zero-filled as it is
  // written (member_records.h).
  BondMemberInfo stInfo;
  const size_t nShort =
      ReadName(texts.stShortName.pText, texts.stShortName.nText,
               stInfo.szShortName, sizeof(stInfo.szShortName));
  const size_t nName =
      ReadName(texts.stName.pText, texts.stName.nText, stInfo.szAgencyName,
               sizeof(stInfo.szAgencyName));
  pStore->Add(szId, strlen(szId), stInfo.szShortName, nShort,
              stInfo.szAgencyName, nName);
}

size_t CDealXyhg::ReadName(const char* pText, size_t nText, char* pField,
                           size_t nField) {
  if (pText == nullptr) return 0;
  char szUtf8[XYHG_TEXT_BUFFER];
  const char* pUtf8 = Utf8Prefix(pText, nText, XYHG_TEXT_BUFFER - 1, szUtf8);
  char szAnsi[XYHG_TEXT_BUFFER];
  Utf8ToAnsi(pUtf8, szAnsi);  // leaves szAnsi empty when it fails
  return TrimToField(szAnsi, pField, nField);
}
