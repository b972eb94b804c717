/*
 * Both functions report a wrong value through *pError and false, leaving the exit code to the
 * command.
 */
#include "host/commands/option_values.h"

#include <algorithm>

bool ParseDayOption(const char* pOption, const std::string& strText, Day* pDay,
                    std::string* pError) {
  // The empty test comes first, so ParseDay is not called for an option left out and the caller's
  // default day stands.
  if (strText.empty() || ParseDay(strText, pDay)) return true;
  *pError = std::string(pOption) + " " + strText + " is not a day as YYYYMMDD";
  return false;
}

bool ParseListCount(const char* pOption, const std::string& strItem,
                    ListKind* pList, long long* pCount, std::string* pError) {
  const size_t nEq = strItem.find('=');
  const ListFact* pFact = ListFactNamed(strItem.substr(0, nEq));
  // member=25 splits at 6 into member and 25; member alone gives an empty number, which is refused
  // below.
  const std::string strNumber =
      nEq == std::string::npos ? std::string() : strItem.substr(nEq + 1);
  // Twelve digits stay far below the long long limit, so stoll cannot overflow; signs and spaces
  // fail here.
  const bool bDigits = !strNumber.empty() && strNumber.size() <= 12 &&
                       std::all_of(strNumber.begin(), strNumber.end(),
                                   [](char c) { return c >= '0' && c <= '9'; });
  if (pFact == nullptr || !bDigits) {
    *pError = std::string(pOption) + " " + strItem +
              ": write member=N, investor=N or trader=N";
    return false;
  }
  *pList = pFact->eKind;
  *pCount = std::stoll(strNumber);
  return true;
}
