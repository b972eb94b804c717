/*
 * Decodes one '&' reference into the output, moving the output pointer past what it wrote, and
 * builds the nesting error's text once.
 */
#include "member_feed/xml_chars.h"

#include <cstdio>
#include <cstring>

#include "member_feed/member_xml.h"

namespace member_xml {

const char* ReadReference(const char* p, char** ppOut) {
  if (p[1] == '#' && p[2] != 0) {
    const bool bHex = p[2] == 'x';
    if (bHex && p[3] == 0) return nullptr;
    const char* pEnd = strchr(p + (bHex ? 3 : 2), ';');
    if (pEnd == nullptr) return nullptr;
    uint32_t u = 0, nMult = 1;
    // Digits are summed from the last one back: "&#x41;" gives 1 + 4 * 16 = 65, 'A'. The search
    // for ';' began behind the 'x' or '#', so the loop stops there at the latest; "&#;" has no
    // digits and gives U+0000.
    for (const char* q = pEnd - 1; *q != (bHex ? 'x' : '#'); --q) {
      const unsigned char c = static_cast<unsigned char>(*q);
      uint32_t nDigit;
      if (c >= '0' && c <= '9') {
        nDigit = c - '0';
      } else if (bHex && c >= 'a' && c <= 'f') {
        nDigit = c - 'a' + 10;
      } else if (bHex && c >= 'A' && c <= 'F') {
        nDigit = c - 'A' + 10;
      } else {
        return nullptr;
      }
      u += nMult * nDigit;
      nMult *= bHex ? 16 : 10;
    }
    *ppOut += PutCodePoint(u, *ppOut);
    return pEnd + 1;
  }
  static const struct {
    const char* pName;
    size_t nName;
    char c;
  } kEntities[] = {{"&amp;", 5, '&'},
                   {"&lt;", 4, '<'},
                   {"&gt;", 4, '>'},
                   {"&quot;", 6, '"'},
                   {"&apos;", 6, '\''}};
  for (const auto& e : kEntities) {
    if (strncmp(p, e.pName, e.nName) == 0) {
      *(*ppOut)++ = e.c;
      return p + e.nName;
    }
  }
  // The '&' alone goes: the rest is read as plain text, so "&nbsp;" leaves "nbsp;".
  return p + 1;
}

const char* NestingError() {
  static char szNesting[48];
  if (szNesting[0] == 0)
    snprintf(szNesting, sizeof(szNesting),
             "elements nest deeper than %d levels", kMaxMemberNesting);
  return szNesting;
}

}  // namespace member_xml
