// The roster lines' text routines: a line's fields, trimmed into their
// buffers.
#include <cstring>
#include <string>

#include "common/gbk_text.h"
#include "host_link/log_channel.h"
#include "roster_feed/deal_jyxx.h"

namespace {

// The longest field GetPart hands on; wider than every value field.
const size_t kMaxPart = 511;

}  // namespace

std::string CDealJyxx::GetPart(std::string strLine, const char* pSep, int n) {
  // An empty separator separates nothing; it is as good as none.
  if (pSep == nullptr || pSep[0] == 0) {
    TVK_LOG(LOG_FAIL, "[DealJyxx::GetPart] 入参为空!");
    return std::string();
  }
  if (n <= 0) return std::string();
  // With a separator behind the last field too, every field ends at one.
  strLine += pSep;
  const size_t nSep = strlen(pSep);
  size_t nStart = 0;
  for (int k = 1; k < n; ++k) {
    const size_t nPos = strLine.find(pSep, nStart);
    if (nPos == std::string::npos) return std::string();
    nStart = nPos + nSep;
  }
  const size_t nEnd = strLine.find(pSep, nStart);
  if (nEnd == std::string::npos) return std::string();  // fewer than n fields
  // Separators are ASCII and never the trail byte of a double-byte
  // character, so the field's first byte begins a character.
  const size_t nLen =
      GbkFitLength(strLine.data() + nStart, nEnd - nStart, kMaxPart);
  return strLine.substr(nStart, nLen);
}

void CDealJyxx::Trim(const char* pSrc, char* pDst, size_t nDstSize) {
  if (pSrc == nullptr || pDst == nullptr) {
    TVK_LOG(LOG_FAIL, "[DealJyxx::Trim] 入参为空!");
    return;
  }
  size_t nFirst = 0;
  size_t nLast = strlen(pSrc);
  while (nFirst < nLast && pSrc[nFirst] == ' ') ++nFirst;
  while (nLast > nFirst && pSrc[nLast - 1] == ' ') --nLast;
  if (nFirst == nLast) return;
  GbkCopyToField(pSrc + nFirst, nLast - nFirst, pDst, nDstSize);
}
