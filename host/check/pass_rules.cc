/*
 * Judges a pass by how it ended and by its record counts. JudgePass turns an unfinished pass into
 * one finding; JudgeAccounted weighs one list's counts against the findings already gathered, so
 * it has to run once those are in the vector.
 */
#include "host/check/pass_rules.h"

#include <string>

bool JudgePass(const PassResult& pass, uint64_t nMaxTicks, Finding* pFinding) {
  if (pass.bComplete && pass.strException.empty()) return false;
  Finding finding;
  finding.eCause = CAUSE_PASS_NOT_ENDED;
  finding.eList = LIST_MEMBER;
  // There is no break, so the last list with a sent record wins.
  for (int i = 0; i < kListCount; ++i)
    if (!pass.vecSent[i].empty()) finding.eList = static_cast<ListKind>(i);
  // An exception is named before the timer limit, even when the pass is incomplete too.
  finding.strDetail =
      !pass.strException.empty()
          ? pass.strException + ": the pass ended there"
          : "the pass did not end within " + std::to_string(nMaxTicks) +
                " timer calls: the module would go on sending, or never "
                "get through a list";
  *pFinding = finding;
  return true;
}

void JudgeAccounted(ListKind eKind, uint64_t nInFile, uint64_t nSent,
                    size_t nFrom, std::vector<Finding>* pFindings,
                    uint64_t nLostElsewhere) {
  // Also keeps the unsigned subtraction in the detail from wrapping.
  if (nSent >= nInFile) return;
  uint64_t nLost = nLostElsewhere;
  for (size_t i = nFrom; i < pFindings->size(); ++i) {
    const Finding& finding = (*pFindings)[i];
    if (finding.eList != eKind) continue;
    switch (finding.eCause) {
      case CAUSE_NOT_LOADED:
      case CAUSE_WRONG_ENCODING:
      case CAUSE_FIELD_COUNT:
      case CAUSE_CHANGED_DURING_CHECK:
      case CAUSE_PASS_NOT_ENDED:
      case CAUSE_EMPTY_LIST:
      case CAUSE_HELD_BACK:
        return;  // the whole list is explained
      default:
        nLost += finding.bLost;
    }
  }
  // With 100 records in the file, 95 sent and 3 lost, 98 falls short and the finding speaks of 2.
  if (nSent + nLost >= nInFile) return;
  Finding finding;
  finding.eList = eKind;
  finding.eCause = CAUSE_NOT_SENT;
  finding.bLost = true;
  finding.strDetail = std::to_string(nInFile - nSent - nLost) +
                      " records of the file not sent that no other finding "
                      "names (in the file " +
                      std::to_string(nInFile) + ", sent " +
                      std::to_string(nSent) + ")";
  pFindings->push_back(finding);
}
