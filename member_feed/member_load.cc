// Loading the member file: one record per member element, keyed by its
// identifier, the first element of an identifier winning.
#include <tinyxml.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "member_feed/deal_xyhg.h"
#include "platform/platform.h"
#include "plugin/log_channel.h"

namespace {

// The text of pParent's first child element named pName, or null when there
// is no such child or its content does not begin with text.
const char* ChildText(const TiXmlElement* pParent, const char* pName) {
  const TiXmlElement* pChild = pParent->FirstChildElement(pName);
  return pChild != nullptr ? pChild->GetText() : nullptr;
}

// Parses the file at pPath as UTF-8, whatever its declaration says, with
// the parser's whitespace condensing. False when it cannot be opened or
// parsed.
bool LoadDocument(const char* pPath, TiXmlDocument* pDoc) {
  FILE* pFile = PlatformOpenBinary(pPath);
  if (pFile == nullptr) return false;
  const bool bLoaded = pDoc->LoadFile(pFile, TIXML_ENCODING_UTF8);
  fclose(pFile);
  return bLoaded;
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

  std::unique_ptr<TiXmlDocument> pDoc;
  bool bLoaded = false;
  try {
    pDoc.reset(new TiXmlDocument(m_szFilePath));
    bLoaded = LoadDocument(m_szFilePath, pDoc.get());
  } catch (const std::bad_alloc&) {
    bLoaded = false;  // a document too large for memory is not loaded
  }
  if (!bLoaded) {
    pDoc.reset();
    TVK_LOG(LOG_NOTICE, "[CDealXyhg::PrepareXyhgLend] 加载文件失败!");
    return -1;
  }
  const TiXmlElement* pRoot = pDoc->RootElement();
  if (pRoot == nullptr) {
    pDoc.reset();
    TVK_LOG(LOG_NOTICE, "[CDealXyhg::PrepareXyhgLend] 根元素为空!");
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

int CDealXyhg::ReadMembers(const TiXmlElement* pRoot) {
  // Elements of the root before the first "Member" are not members; from
  // it on, every element is one, whatever its name.
  for (const TiXmlElement* pMember = pRoot->FirstChildElement("Member");
       pMember != nullptr; pMember = pMember->NextSiblingElement()) {
    const char* pId = ChildText(pMember, "MemberID");
    if (pId == nullptr) continue;

    char szRead[XYHG_TEXT_BUFFER] = {0};
    strncpy(szRead, pId, XYHG_ID_READ);
    char szId[XYHG_ID_BUFFER] = {0};
    Trim(szRead, szId);
    // A text of spaces alone (written as references) identifies nothing.
    if (szId[0] == 0) continue;

    BondMemberInfo* pInfo = nullptr;
    try {
      std::string strKey(szId);
      const MemberMap::iterator itAt = m_mapMember.lower_bound(strKey);
      if (itAt != m_mapMember.end() &&
          !m_mapMember.key_comp()(strKey, itAt->first))
        continue;  // the first element with an identifier wins
      pInfo = new BondMemberInfo();  // value-initialised: zero-filled
      m_mapMember.emplace_hint(itAt, std::move(strKey), pInfo);
    } catch (const std::bad_alloc&) {
      delete pInfo;
      return -1;
    }
    // The record keeps the first 6 bytes; the key keeps all of them.
    const size_t nId = strlen(szId);
    const size_t nNo = sizeof(pInfo->szAgencyNo) - 1;
    memcpy(pInfo->szAgencyNo, szId, nId < nNo ? nId : nNo);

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
      char szUtf8[XYHG_TEXT_BUFFER] = {0};
      strncpy(szUtf8, pText, XYHG_TEXT_BUFFER - 1);
      char szAnsi[XYHG_TEXT_BUFFER] = {0};
      Utf8ToAnsi(szUtf8, szAnsi);
      TrimToField(szAnsi, name.pField, name.nField);
    }
  }
  return 0;
}
