// What check judges of the module's pass as a whole: a pass that did not
// end, and records of a file that the back end did not get and no finding
// explains.
#ifndef TAVRINK_HOST_CHECK_PASS_RULES_H_
#define TAVRINK_HOST_CHECK_PASS_RULES_H_

#include <cstdint>
#include <vector>

#include "host/check/check_findings.h"
#include "host/pass/module_pass.h"

// A pass that did not end within its timer calls, or an exception that
// left an export: one finding of the list under way (the last one that sent
// a record; the member list when none did). nMaxTicks is the limit the pass
// had.
bool JudgePass(const PassResult& pass, uint64_t nMaxTicks, Finding* pFinding);

// The rule that a list never sends fewer records than its file holds
// without a finding that explains every one: a finding of the whole list
// that keeps it from being sent as it stands, or one per record lost. When
// the findings of eKind from nFrom on (and nLostElsewhere records that
// findings kept elsewhere name) explain fewer than nInFile - nSent, one
// not_sent finding gives the rest.
void JudgeAccounted(ListKind eKind, uint64_t nInFile, uint64_t nSent,
                    size_t nFrom, std::vector<Finding>* pFindings,
                    uint64_t nLostElsewhere = 0);

#endif  // TAVRINK_HOST_CHECK_PASS_RULES_H_
