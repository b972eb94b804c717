// Loading the member file: one record per member element, keyed by its
// identifier, the first element of an identifier winning.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "host_link/log_channel.h"
#include "member_feed/deal_xyhg.h"
#include "member_feed/member_key_order.h"
#include "member_feed/member_xml.h"
#include "platform/platform.h"

namespace {

// The texts of a member element's first children named "MemberID",
// "MemberShortName" and "MemberName", each null when there is no such child
// or its content does not begin with text; found in one pass over the
// children.
struct MemberTexts {
  const char* pId = nullptr;
  const char* pShortName = nullptr;
  const char* pName = nullptr;
};

MemberTexts ReadMemberTexts(const CMemberXmlElement* pMember) {
  static const char kId[] = "MemberID";
  static const char kShortName[] = "MemberShortName";
  static const char kName[] = "MemberName";
  MemberTexts texts;
  bool bId = false, bShortName = false, bName = false;  // first one seen
  for (const CMemberXmlElement* pChild = pMember->FirstChildElement();
       pChild != nullptr && !(bId && bShortName && bName);
       pChild = pChild->NextSiblingElement()) {
    const char* pTag = pChild->Name();
    const size_t nTag = pChild->NameLength();
    if (!bId && nTag == sizeof(kId) - 1 && memcmp(pTag, kId, nTag) == 0) {
      bId = true;
      texts.pId = pChild->GetText();
    } else if (!bShortName && nTag == sizeof(kShortName) - 1 &&
               memcmp(pTag, kShortName, nTag) == 0) {
      bShortName = true;
      texts.pShortName = pChild->GetText();
    } else if (!bName && nTag == sizeof(kName) - 1 &&
               memcmp(pTag, kName, nTag) == 0) {
      bName = true;
      texts.pName = pChild->GetText();
    }
  }
  return texts;
}

// Copies at most nMax bytes of the text p into pDst, zero-terminated (pDst
// holds nMax + 1 bytes); the bytes copied.
size_t CopyPrefix(const char* p, size_t nMax, char* pDst) {
  const void* pEnd = memchr(p, 0, nMax);
  const size_t n = pEnd != nullptr
                       ? static_cast<size_t>(static_cast<const char*>(pEnd) - p)
                       : nMax;
  memcpy(pDst, p, n);
  pDst[n] = 0;
  return n;
}

const char kLoadFailed[] = "[CDealXyhg::PrepareXyhgLend] 加载文件失败!";
const char kNoRoot[] = "[CDealXyhg::PrepareXyhgLend] 根元素为空!";

// At most nMax bytes of the UTF-8 text p, zero-terminated: p itself when it
// is no longer, else its prefix copied into pBuffer (nMax + 1 bytes), without
// the start of a character that the cut would split: such a piece would
// reach the converter as a bad sequence and go out as '?'. Bytes that are no
// UTF-8 are cut where they fall.
const char* Utf8Prefix(const char* p, size_t nMax, char* pBuffer) {
  if (memchr(p, 0, nMax + 1) != nullptr) return p;
  const unsigned char* u = reinterpret_cast<const unsigned char*>(p);
  CopyPrefix(p, nMax, pBuffer);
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
  // loaded; the document frees whatever it had parsed.
  std::unique_ptr<CMemberXmlDocument> pDoc(new (std::nothrow)
                                               CMemberXmlDocument());
  if (!pDoc || !pDoc->LoadFile(m_szFilePath)) {
    pDoc.reset();
    // A file too large for the memory there is now is remembered like a
    // broken one: a parse that runs out costs as much as a whole load, and
    // must not come at every timer call. Unlike a broken file's, its next
    // attempt may succeed, when memory was freed meanwhile.
    m_FailedVersion.Remember(m_szFilePath, kLoadFailed);
    TVK_LOG(LOG_NOTICE, kLoadFailed);
    return -1;
  }
  const CMemberXmlElement* pRoot = pDoc->RootElement();
  if (pRoot == nullptr) {
    pDoc.reset();
    m_FailedVersion.Remember(m_szFilePath, kNoRoot);
    TVK_LOG(LOG_NOTICE, kNoRoot);
    return -1;
  }
  const int iRet = ReadMembers(pRoot);
  pDoc.reset();
  if (iRet != 0) {
    // No memory for the records: the same back-off as for the parse.
    static const char kNoRecord[] =
        "[CDealXyhg::PrepareXyhgLend] 创建交易商结构体指针失败!";
    m_FailedVersion.Remember(m_szFilePath, kNoRecord);
    TVK_LOG(LOG_NOTICE, kNoRecord);
    return -1;
  }
  return 0;
}

int CDealXyhg::ReadMembers(const CMemberXmlElement* pRoot) {
  // Elements of the root before the first "Member" are not members; from
  // it on, every element is one, whatever its name.
  const CMemberXmlElement* pFirst = pRoot->FirstChildElement("Member");
  size_t nElements = 0;
  for (const CMemberXmlElement* p = pFirst; p != nullptr;
       p = p->NextSiblingElement())
    ++nElements;
  if (nElements == 0) return 0;

  // The records are read in document order and go into the map in key
  // order afterwards: one sorted pass of appends instead of a search of the
  // whole map per member. The sort is stable, so of the elements sharing an
  // identifier the first still wins. Room for every element is taken before
  // the first record, so that a failure of it loses no record.
  std::unique_ptr<MemberKeyEntry[]> pEntries(new (std::nothrow)
                                                 MemberKeyEntry[2 * nElements]);
  if (!pEntries) return -1;
  size_t nRead = 0;
  int iRet = 0;
  BondMemberInfo* pInfo = nullptr;
  try {
    for (const CMemberXmlElement* pMember = pFirst; pMember != nullptr;
         pMember = pMember->NextSiblingElement()) {
      const MemberTexts texts = ReadMemberTexts(pMember);
      const char* pId = texts.pId;
      if (pId == nullptr) continue;
      char szRead[XYHG_TEXT_BUFFER];
      CopyPrefix(pId, XYHG_ID_READ, szRead);
      char szId[XYHG_ID_BUFFER] = {0};
      Trim(szRead, szId);
      // A text of spaces alone (written as references) identifies nothing.
      if (szId[0] == 0) continue;

      pInfo = new BondMemberInfo();  // value-initialised: zero-filled
      // The record keeps the first 6 bytes; the key keeps all of them.
      const size_t nId = strlen(szId);
      const size_t nNo = sizeof(pInfo->szAgencyNo) - 1;
      memcpy(pInfo->szAgencyNo, szId, nId < nNo ? nId : nNo);
      ReadName(texts.pShortName, pInfo->szShortName,
               sizeof(pInfo->szShortName));
      ReadName(texts.pName, pInfo->szAgencyName, sizeof(pInfo->szAgencyName));
      // The identifier as it stands in the document, which outlives the
      // entries: the text from its first byte that is not a space.
      const char* pKey = pId + strspn(pId, " ");
      pEntries[nRead++] =
          MakeMemberKeyEntry(pKey, static_cast<uint32_t>(nId), pInfo);
      pInfo = nullptr;
    }
  } catch (const std::bad_alloc&) {
    delete pInfo;
    iRet = -1;  // the records made so far are kept
  }

  const MemberKeyEntry* pSorted =
      SortMemberKeys(pEntries.get(), pEntries.get() + nElements, nRead);
  size_t i = 0;
  try {
    for (; i < nRead; ++i) {
      const MemberKeyEntry& entry = pSorted[i];
      if (i > 0 && SameMemberKey(entry, pSorted[i - 1])) {
        delete entry.pInfo;  // a later element of the same identifier
        continue;
      }
      m_mapMember.emplace_hint(m_mapMember.end(), MemberKeyOf(entry),
                               entry.pInfo);
    }
  } catch (const std::bad_alloc&) {
    for (; i < nRead; ++i) delete pSorted[i].pInfo;
    iRet = -1;
  }
  return iRet;
}

void CDealXyhg::ReadName(const char* pText, char* pField, size_t nField) {
  if (pText == nullptr) return;
  char szUtf8[XYHG_TEXT_BUFFER];
  const char* pUtf8 = Utf8Prefix(pText, XYHG_TEXT_BUFFER - 1, szUtf8);
  char szAnsi[XYHG_TEXT_BUFFER];
  Utf8ToAnsi(pUtf8, szAnsi);  // leaves szAnsi empty when it fails
  TrimToField(szAnsi, pField, nField);
}
