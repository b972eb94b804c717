// The heart of check: a list as the file holds it (the host's own reading)
// against the records the module sent for it in one pass, record by
// record. Every difference, and every record of the file that is not sent
// as it stands, becomes a finding.
#ifndef TAVRINK_HOST_CHECK_CHECK_COMPARE_H_
#define TAVRINK_HOST_CHECK_CHECK_COMPARE_H_

#include <set>
#include <string>
#include <vector>

#include "host/check/check_findings.h"
#include "host/day_files/member_reading.h"
#include "host/day_files/roster_reading.h"
#include "host/records/sent_records.h"

// The member elements against the member records sent. The module sends
// its members in byte order of their identifiers, so the file's members
// are taken in that order and met with the sent ones by identifier; the
// findings go to *pSink by line.
void CompareMembers(const std::vector<MemberElement>& vecElements,
                    const SentList& vecSent, FindingSink* pSink);

// The lines of a roster file against its records sent, in file order; the
// findings go to *pFindings as they are found.
// bUtf8File: the file's bytes are UTF-8, so its texts are shown as such and
// every one beyond ASCII is no GBK text. pMemberAgencies: the agency_no
// values the member list sent, or null when no member was sent (agency
// numbers are then not judged).
void CompareRoster(ListKind eKind, const std::vector<RosterLine>& vecLines,
                   bool bUtf8File, const SentList& vecSent,
                   const std::set<std::string>* pMemberAgencies,
                   FindingSink* pFindings);

#endif  // TAVRINK_HOST_CHECK_CHECK_COMPARE_H_
