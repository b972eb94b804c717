// The configuration of a repaired day's copy: the original's text, line for
// line, with only the values of the lists' file keys written anew (their
// files now beside it), so that every other key, comment and template reads
// as before.
#ifndef TAVRINK_HOST_REPAIR_INI_COPY_H_
#define TAVRINK_HOST_REPAIR_INI_COPY_H_

#include <string>

#include "host/records/list_facts.h"

// strText with the value of [qarn] KEY of each list whose strValues entry is
// not empty replaced by it, in *pOut. False, with the reason, when a list to
// be written is not found as one entry of the text.
bool CopyIniText(const std::string& strText,
                 const std::string strValues[kListCount], std::string* pOut,
                 std::string* pError);

#endif  // TAVRINK_HOST_REPAIR_INI_COPY_H_
