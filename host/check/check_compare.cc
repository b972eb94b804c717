#include "host/check/check_compare.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <unordered_map>

#include "host/records/shown_text.h"
#include "host_link/wire.h"

namespace {

const char kUtf8Bom[] = "\xEF\xBB\xBF";
// How many sent records on the matching looks for a line's record.
const size_t kReach = 64;
// The module reads a roster line in pieces of at most this many bytes.
const size_t kPieceBytes = 1023;

bool HasHighBytes(const std::string& strBytes) {
  for (char c : strBytes)
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  return false;
}

std::string SentShown(const std::string& strBytes) {
  return ShowGbk(strBytes).strUtf8;
}

Finding Make(ListKind eList, Cause eCause, int iLine, const std::string& strKey,
             const std::string& strDetail) {
  Finding finding = MakeFinding(eList, eCause, iLine, strDetail);
  finding.bHasKey = true;
  finding.strKey = strKey;
  return finding;
}

Finding WithValues(Finding finding, const std::string& strField,
                   const std::string& strFile, const std::string& strSent) {
  finding.strField = strField;
  finding.bHasValues = true;
  finding.strFileValue = strFile;
  finding.strSentValue = strSent;
  return finding;
}

struct SentMember {
  const MemberElement* pElement;
  std::string strId;  // trimmed, as the file holds it
};

void CompareMemberName(const MemberElement& element, const std::string& strKey,
                       const MemberText& stText, const char* pField,
                       const std::string& strSent,
                       std::vector<Finding>* pFindings) {
  const std::string& strFile = stText.strText;
  const std::string strThrough = ThroughGbk(strFile);
  const std::string strShownFile = ShowUtf8(strFile);
  const std::string strShownSent = SentShown(strSent);
  const Finding base =
      Make(LIST_MEMBER, CAUSE_NOT_IN_GBK, element.iLine, strKey, std::string());
  if (strThrough != strFile) {
    Finding finding = WithValues(base, pField, strShownFile, strShownSent);
    finding.strDetail = IsUtf8(strFile.data(), strFile.size())
                            ? "characters without a GBK form"
                            : "bytes that are not UTF-8";
    pFindings->push_back(finding);
  }
  if (strShownSent != TrimSpaces(strThrough)) {
    Finding finding = WithValues(base, pField, strShownFile, strShownSent);
    finding.eCause = CAUSE_CUT;
    finding.strDetail = std::to_string(strSent.size()) + " bytes sent";
    pFindings->push_back(finding);
  }
}

void CompareMembersInOrder(const std::vector<MemberElement>& vecElements,
                           const SentList& vecSent,
                           std::vector<Finding>* pFindings) {
  std::map<std::string, int> mapFirstLine;
  std::vector<SentMember> vecMembers;
  for (const MemberElement& element : vecElements) {
    const std::string strId = TrimSpaces(element.stId.strText);
    const std::string strKey = ShowUtf8(strId);
    if (element.strElement != "Member")
      pFindings->push_back(
          Make(LIST_MEMBER, CAUSE_NOT_MEMBER_ELEMENT, element.iLine, strKey,
               "<" + ShowUtf8(element.strElement) + "> read as a member"));
    if (!element.stId.bPresent || strId.empty()) {
      Finding finding =
          Make(LIST_MEMBER, CAUSE_NO_ID, element.iLine, std::string(),
               element.stId.bPresent ? "blank MemberID: not sent"
                                     : "no MemberID text: not sent");
      finding.bHasKey = false;
      finding.bLost = true;
      pFindings->push_back(finding);
      continue;
    }
    const auto stFirst = mapFirstLine.emplace(strId, element.iLine);
    if (!stFirst.second) {
      Finding finding =
          Make(LIST_MEMBER, CAUSE_DUPLICATE_ID, element.iLine, strKey,
               "first on line " + std::to_string(stFirst.first->second) +
                   ", which wins: not sent");
      finding.bLost = true;
      pFindings->push_back(finding);
      continue;
    }
    vecMembers.push_back(SentMember{&element, strId});
  }
  if (vecSent.empty()) return;  // nothing to meet: the list level tells
  // Byte order, as the module holds its members (std::string compares its
  // bytes as unsigned).
  std::stable_sort(vecMembers.begin(), vecMembers.end(),
                   [](const SentMember& a, const SentMember& b) {
                     return a.strId < b.strId;
                   });
  std::map<std::string, const SentMember*> mapAgency;
  size_t j = 0;
  for (const SentMember& member : vecMembers) {
    const MemberElement& element = *member.pElement;
    const std::string strKey = ShowUtf8(member.strId);
    // Sent records that no member of the file accounts for are passed.
    while (j < vecSent.size() && !StartsWith(member.strId, vecSent[j][0]) &&
           vecSent[j][0] < member.strId)
      ++j;
    if (j >= vecSent.size() || !StartsWith(member.strId, vecSent[j][0])) {
      // The format keys members by their identifier cut to its field: one
      // that cuts to an identifier already sent is resolved in the
      // first's favour; any other is lost on the way.
      const bool bSameCut =
          j > 0 && StartsWith(member.strId, vecSent[j - 1][0]);
      Finding finding =
          bSameCut
              ? Make(LIST_MEMBER, CAUSE_DUPLICATE_ID, element.iLine, strKey,
                     "not sent: the module took it for " +
                         SentShown(vecSent[j - 1][0]) +
                         ", an identifier before it")
              : Make(LIST_MEMBER, CAUSE_NOT_SENT, element.iLine, strKey,
                     "in the file, not sent");
      finding.bLost = true;
      pFindings->push_back(finding);
      continue;
    }
    const SentRecord& sent = vecSent[j++];
    const std::string& strAgency = sent[0];
    if (strAgency != member.strId) {
      Finding finding = WithValues(
          Make(LIST_MEMBER, CAUSE_CUT, element.iLine, strKey,
               std::to_string(strAgency.size()) + " bytes sent"),
          kMemberRecord.fields[0].pName, strKey, SentShown(strAgency));
      finding.bRaised = true;
      pFindings->push_back(finding);
    }
    const auto stAgency = mapAgency.emplace(strAgency, &member);
    if (!stAgency.second) {
      const SentMember& first = *stAgency.first->second;
      pFindings->push_back(WithValues(
          Make(LIST_MEMBER, CAUSE_SAME_AGENCY_NO, element.iLine, strKey,
               "also sent for " + ShowUtf8(first.strId) + " (line " +
                   std::to_string(first.pElement->iLine) + ")"),
          kMemberRecord.fields[0].pName, strKey, SentShown(strAgency)));
    }
    CompareMemberName(element, strKey, element.stName,
                      kMemberRecord.fields[1].pName, sent[1], pFindings);
    CompareMemberName(element, strKey, element.stShortName,
                      kMemberRecord.fields[2].pName, sent[2], pFindings);
  }
}

// The line's first field without the spaces at its ends (TrimSpaces), as a
// view of the line.
std::string_view IdOfLine(std::string_view strLine) {
  const std::string_view strField = strLine.substr(0, strLine.find('\t'));
  const size_t nFirst = strField.find_first_not_of(' ');
  if (nFirst == std::string_view::npos) return std::string_view();
  return strField.substr(nFirst, strField.find_last_not_of(' ') - nFirst + 1);
}

}  // namespace

void CompareMembers(const std::vector<MemberElement>& vecElements,
                    const SentList& vecSent, FindingSink* pSink) {
  // Members are met in the module's order; the reports list them by line.
  // A member file is small beside the rosters, so its findings are held
  // for that.
  std::vector<Finding> vecFindings;
  CompareMembersInOrder(vecElements, vecSent, &vecFindings);
  std::stable_sort(
      vecFindings.begin(), vecFindings.end(),
      [](const Finding& a, const Finding& b) { return a.iLine < b.iLine; });
  for (const Finding& finding : vecFindings) pSink->push_back(finding);
}

void CompareRoster(ListKind eKind, const std::vector<RosterLine>& vecLines,
                   bool bUtf8File, const SentList& vecSent,
                   const std::set<std::string>* pMemberAgencies,
                   FindingSink* pFindings) {
  const ListFact& list = ListFactOf(eKind);
  const FieldFact& idField = list.pFields[list.iIdField];
  // A byte-order mark shows as its bytes: as a character it is invisible.
  auto show = [bUtf8File](const std::string& strBytes) {
    if (!bUtf8File) return SentShown(strBytes);
    if (StartsWith(strBytes, kUtf8Bom))
      return "\\xEF\\xBB\\xBF" + ShowUtf8(strBytes.substr(3));
    return ShowUtf8(strBytes);
  };
  auto fileField = [](const std::vector<std::string>& vecFields, int iField) {
    return static_cast<size_t>(iField) <= vecFields.size()
               ? vecFields[iField - 1]
               : std::string();
  };
  // A sent record belongs to a line when its identifier begins the line's.
  auto belongs = [&](const std::vector<std::string>& vecFields,
                     const SentRecord& sent) {
    return StartsWith(TrimSpaces(fileField(vecFields, idField.iFileField)),
                      sent[list.iIdField]);
  };
  if (vecSent.empty()) return;  // nothing to meet: the list level tells
  // Identifiers as views of the lines: a map of copies would take more
  // than the file.
  std::unordered_map<std::string_view, int> mapFirstLine;
  mapFirstLine.reserve(vecLines.size());
  size_t j = 0;
  size_t nReach = kReach;
  for (const RosterLine& line : vecLines) {
    const std::vector<std::string> vecFields = SplitFields(line.strText);
    const std::string strKey = show(vecFields[0]);
    auto finding = [&](Cause eCause, const std::string& strDetail) {
      return Make(eKind, eCause, line.iLine, strKey, strDetail);
    };
    // The line's record is the next sent one whose identifier begins the
    // line's; what comes before it are further pieces of a long line
    // before. None within reach: the line was lost, and the sent records
    // stay for the lines after it.
    size_t k = j;
    while (k < vecSent.size() && k - j < nReach &&
           !belongs(vecFields, vecSent[k]))
      ++k;
    if (k >= vecSent.size() || !belongs(vecFields, vecSent[k])) {
      Finding lost = finding(CAUSE_NOT_SENT, "in the file, not sent");
      lost.bLost = true;
      pFindings->push_back(lost);
      continue;
    }
    // A long line goes out in pieces of the reader's size: the next line's
    // record may lie that many records on.
    nReach = kReach + line.strText.size() / kPieceBytes;
    j = k;
    const SentRecord& sent = vecSent[j++];

    bool bAllEmpty = true;
    const std::vector<std::string> vecSentValues = sent.Values();
    for (const std::string& strValue : vecSentValues)
      bAllEmpty &= strValue.empty();
    if (bAllEmpty) {
      pFindings->push_back(
          finding(CAUSE_EMPTY_RECORD, "every field sent empty"));
      continue;
    }
    const int nFields = static_cast<int>(vecFields.size());
    if (nFields < list.nFileFields) {
      std::string strMissing;
      for (int i = 0; i < list.nFields; ++i)
        if (list.pFields[i].iFileField > nFields)
          strMissing += (strMissing.empty() ? "" : ", ") +
                        std::string(list.pFields[i].pName);
      pFindings->push_back(finding(CAUSE_MISSING_FIELD,
                                   std::to_string(nFields) + " of " +
                                       std::to_string(list.nFileFields) +
                                       " fields; sent empty: " + strMissing));
    } else if (nFields > list.nFileFields) {
      pFindings->push_back(finding(
          CAUSE_EXTRA_FIELD,
          std::to_string(nFields) + " fields; the " +
              std::to_string(nFields - list.nFileFields) + " after the " +
              std::to_string(list.nFileFields) + " read are ignored"));
    }
    for (int i = 0; i < list.nFields; ++i) {
      const FieldFact& field = list.pFields[i];
      const std::string strFile =
          TrimSpaces(fileField(vecFields, field.iFileField));
      const std::string& strSent = sent[i];
      const bool bInvalid =
          HasHighBytes(strFile) && (bUtf8File || ShowGbk(strFile).bInvalid);
      if (bInvalid)
        pFindings->push_back(WithValues(
            finding(CAUSE_INVALID_GBK, bUtf8File ? "UTF-8 text, sent as GBK"
                                                 : "bytes that are not GBK"),
            field.pName, show(strFile), SentShown(strSent)));
      if (strSent != strFile) {
        Finding cut = WithValues(
            finding(CAUSE_CUT, std::to_string(strSent.size()) + " of " +
                                   std::to_string(strFile.size()) +
                                   " bytes sent"),
            field.pName, show(strFile), SentShown(strSent));
        cut.bRaised = i == list.iIdField || i == list.iAgencyField;
        pFindings->push_back(cut);
      }
    }
    const std::string_view strId = IdOfLine(line.strText);
    if (!strId.empty()) {
      const auto stFirst = mapFirstLine.emplace(strId, line.iLine);
      if (!stFirst.second) {
        // Sent twice: the format does not resolve it, the back end gets
        // two records of one key.
        Finding twice =
            finding(CAUSE_DUPLICATE_ID,
                    "first on line " + std::to_string(stFirst.first->second) +
                        "; sent twice");
        twice.bRaised = true;
        pFindings->push_back(twice);
      }
    }
    const std::string& strAgency = sent[list.iAgencyField];
    if (pMemberAgencies != nullptr && !strAgency.empty() &&
        pMemberAgencies->count(strAgency) == 0)
      pFindings->push_back(WithValues(
          finding(CAUSE_UNKNOWN_AGENCY, "no member of the day sends it"),
          list.pFields[list.iAgencyField].pName,
          show(TrimSpaces(fileField(
              vecFields, list.pFields[list.iAgencyField].iFileField))),
          SentShown(strAgency)));
  }
}
