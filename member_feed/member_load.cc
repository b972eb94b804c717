// Loading the member file: one record per member element, keyed by its
// identifier, the first element of an identifier winning.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "host_link/log_channel.h"
#include "member_feed/deal_xyhg.h"
#include "member_feed/member_xml.h"
#include "platform/platform.h"

namespace {

// The text of pParent's first child element named pName, or null when there
// is no such child or its content does not begin with text.
const char* ChildText(const CMemberXmlElement* pParent, const char* pName) {
  const CMemberXmlElement* pChild = pParent->FirstChildElement(pName);
  return pChild != nullptr ? pChild->GetText() : nullptr;
}

// Copies at most nMax bytes of the text p into pDst, zero-terminated (pDst
// holds nMax + 1 bytes).
void CopyPrefix(const char* p, size_t nMax, char* pDst) {
  size_t n = 0;
  while (n < nMax && p[n] != 0) ++n;
  memcpy(pDst, p, n);
  pDst[n] = 0;
}

const char kLoadFailed[] = "[CDealXyhg::PrepareXyhgLend] 加载文件失败!";
const char kNoRoot[] = "[CDealXyhg::PrepareXyhgLend] 根元素为空!";

// The same for a UTF-8 text, without the start of a character that the cut
// would split: such a piece would reach the converter as a bad sequence and
// go out as '?'. Bytes that are no UTF-8 are cut where they fall.
void CopyUtf8Prefix(const char* p, size_t nMax, char* pDst) {
  CopyPrefix(p, nMax, pDst);
  const unsigned char* u = reinterpret_cast<const unsigned char*>(p);
  if (strlen(pDst) < nMax || (u[nMax] & 0xC0) != 0x80) return;
  // The cut falls behind a continuation byte: find its sequence's first
  // byte, at most three bytes back.
  size_t iLead = nMax;
  while (iLead > 0 && nMax - iLead < 3 && (u[iLead - 1] & 0xC0) == 0x80)
    --iLead;
  if (iLead == 0) return;
  --iLead;
  const unsigned char c = u[iLead];
  const size_t nSeq = c >= 0xF0 && c <= 0xF4   ? 4
                      : c >= 0xE0 && c <= 0xEF ? 3
                      : c >= 0xC2 && c <= 0xDF ? 2
                                               : 0;
  if (nSeq > nMax - iLead) pDst[iLead] = 0;
}

// A member read from the file, waiting for its place in the map.
struct PendingMember {
  std::string strKey;
  BondMemberInfo* pInfo;
};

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
    const bool bNoMemory = !pDoc || pDoc->OutOfMemory();
    pDoc.reset();
    // Memory may be there at the next call; the file's content stays bad.
    if (!bNoMemory) m_FailedVersion.Remember(m_szFilePath, kLoadFailed);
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
    TVK_LOG(LOG_NOTICE,
            "[CDealXyhg::PrepareXyhgLend] 创建交易商结构体指针失败!");
    return -1;
  }
  return 0;
}

int CDealXyhg::ReadMembers(const CMemberXmlElement* pRoot) {
  // The records are read in document order and go into the map in key
  // order afterwards: one sorted pass of appends instead of a search of the
  // whole map per member. Sorting is stable, so of the elements sharing an
  // identifier the first still wins.
  std::vector<PendingMember> vecRead;
  int iRet = 0;
  BondMemberInfo* pInfo = nullptr;
  try {
    // Elements of the root before the first "Member" are not members; from
    // it on, every element is one, whatever its name.
    for (const CMemberXmlElement* pMember = pRoot->FirstChildElement("Member");
         pMember != nullptr; pMember = pMember->NextSiblingElement()) {
      const char* pId = ChildText(pMember, "MemberID");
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
      ReadNames(pMember, pInfo);
      vecRead.push_back(PendingMember{std::string(szId, nId), pInfo});
      pInfo = nullptr;
    }
  } catch (const std::bad_alloc&) {
    delete pInfo;
    iRet = -1;  // the records made so far are kept
  }

  std::stable_sort(vecRead.begin(), vecRead.end(),
                   [](const PendingMember& a, const PendingMember& b) {
                     return MemberKeyLess()(a.strKey, b.strKey);
                   });
  size_t i = 0;
  try {
    for (; i < vecRead.size(); ++i) {
      PendingMember& read = vecRead[i];
      const MemberMap::iterator it = m_mapMember.emplace_hint(
          m_mapMember.end(), std::move(read.strKey), read.pInfo);
      if (it->second != read.pInfo) delete read.pInfo;  // a later duplicate
    }
  } catch (const std::bad_alloc&) {
    for (; i < vecRead.size(); ++i) delete vecRead[i].pInfo;
    iRet = -1;
  }
  return iRet;
}

void CDealXyhg::ReadNames(const CMemberXmlElement* pMember,
                          BondMemberInfo* pInfo) {
  const struct {
    const char* pElement;
    char* pField;
    size_t nField;
  } names[] = {
      {"MemberShortName", pInfo->szShortName, sizeof(pInfo->szShortName)},
      {"MemberName", pInfo->szAgencyName, sizeof(pInfo->szAgencyName)},
  };
  for (const auto& name : names) {
    const char* pText = ChildText(pMember, name.pElement);
    if (pText == nullptr) continue;
    char szUtf8[XYHG_TEXT_BUFFER];
    CopyUtf8Prefix(pText, XYHG_TEXT_BUFFER - 1, szUtf8);
    char szAnsi[XYHG_TEXT_BUFFER];
    Utf8ToAnsi(szUtf8, szAnsi);  // leaves szAnsi empty when it fails
    TrimToField(szAnsi, name.pField, name.nField);
  }
}
