// The gate in force as the reports show it: each setting of check with its
// value and where it came from (the default, the policy file, the command
// line), so that an operator reading a report knows what judged the day.
#ifndef TAVRINK_HOST_CHECK_SHOWN_SETTINGS_H_
#define TAVRINK_HOST_CHECK_SHOWN_SETTINGS_H_

#include <string>
#include <vector>

#include "host/check/check_result.h"
#include "host/check/check_settings.h"

// The settings of the gate, in the policy file's order of sections: the
// policy file itself, fail_on, each severity and change limit set, each
// minimum set, the day before, settle and wait. A severity or limit left
// at its default is shown as one row ("the defaults", "none").
std::vector<ShownSetting> ShowSettings(const CheckSettings& settings);

#endif  // TAVRINK_HOST_CHECK_SHOWN_SETTINGS_H_
