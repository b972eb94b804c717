// The values the commands' options share the reading of, each with the
// one message that says a value is wrong.
#ifndef TAVRINK_HOST_COMMANDS_OPTION_VALUES_H_
#define TAVRINK_HOST_COMMANDS_OPTION_VALUES_H_

#include <string>

#include "host/day_files/day_paths.h"
#include "host/records/list_facts.h"

// A day given to pOption as YYYYMMDD. True with it in *pDay, or for an
// empty strText (the option not given; *pDay stays); false, with "--date
// 2020 is not a day as YYYYMMDD" in *pError, for anything else.
bool ParseDayOption(const char* pOption, const std::string& strText, Day* pDay,
                    std::string* pError);

// "LIST=N" given to pOption: a list's name (member, investor, trader) and
// a count of at most 12 digits. False, with the reason in *pError, for
// anything else.
bool ParseListCount(const char* pOption, const std::string& strItem,
                    ListKind* pList, long long* pCount, std::string* pError);

#endif  // TAVRINK_HOST_COMMANDS_OPTION_VALUES_H_
