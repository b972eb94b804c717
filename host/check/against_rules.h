// check --against: the day before through the module too, and each list's
// change from it to this day; past --max-change a list fails.
#ifndef TAVRINK_HOST_CHECK_AGAINST_RULES_H_
#define TAVRINK_HOST_CHECK_AGAINST_RULES_H_

#include <string>

#include "host/check/check_result.h"
#include "host/check/check_settings.h"
#include "host/pass/module_pass.h"

// Runs the day before (settings.strAgainst for settings.dayAgainst) and
// sets pReport->stAgainst from it against this day's pass; a
// change_too_large finding per limit a list passes, a same_as_before
// finding per file that is the day before's under another name, and the
// day before's notes, go into the report. Returns EXIT_DONE, or the exit code
// of a day before that could not be run, with the reason in *pError.
int JudgeAgainst(const CheckSettings& settings, const PassResult& pass,
                 CheckReport* pReport, std::string* pError);

#endif  // TAVRINK_HOST_CHECK_AGAINST_RULES_H_
