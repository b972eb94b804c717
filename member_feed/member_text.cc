// The member file's text routines: names converted to the ANSI code page,
// texts trimmed of spaces into their fields.
#include <cstring>

#include "common/gbk_text.h"
#include "host_link/log_channel.h"
#include "member_feed/deal_xyhg.h"
#include "platform/platform.h"

namespace {

// The span of p without leading and trailing spaces; false when p is empty
// or all spaces. Only the space counts: tabs and other bytes stay.
bool SpaceTrimmed(const char* p, const char** ppBegin, size_t* pLen) {
  const char* pBegin = p;
  while (*pBegin == ' ') ++pBegin;
  if (*pBegin == 0) return false;
  const char* pEnd = pBegin + strlen(pBegin);
  while (pEnd[-1] == ' ') --pEnd;
  *ppBegin = pBegin;
  *pLen = static_cast<size_t>(pEnd - pBegin);
  return true;
}

}  // namespace

int CDealXyhg::Utf8ToAnsi(const char* src, char* dst) {
  if (src == nullptr || dst == nullptr) {
    TVK_LOG(LOG_WARN, "[CDealXyhg::Utf8ToAnsi]入参为空！");
    return -1;
  }
  // The real capacities, so that no code page can write past them.
  return PlatformUtf8ToAnsi(src, dst, XYHG_TEXT_BUFFER, XYHG_WIDE_BUFFER) < 0
             ? -1
             : 0;
}

void CDealXyhg::Trim(const char* src, char* dst) {
  if (src == nullptr || dst == nullptr) {
    TVK_LOG(LOG_FAIL, "[CDealXyhg::Trim] 入参为空!");
    return;
  }
  const char* pBegin;
  size_t nLen;
  if (SpaceTrimmed(src, &pBegin, &nLen)) memcpy(dst, pBegin, nLen);
}

size_t CDealXyhg::TrimToField(const char* src, char* field, size_t nField) {
  const char* pBegin;
  size_t nLen;
  if (!SpaceTrimmed(src, &pBegin, &nLen)) return 0;
  nLen = GbkFitLength(pBegin, nLen, nField - 1);
  while (nLen > 0 && pBegin[nLen - 1] == ' ') --nLen;
  memcpy(field, pBegin, nLen);
  return nLen;
}
