#include "host/check/file_rules.h"

#include <map>

#include "host/records/shown_text.h"

namespace {

// Changes ASCII letters only, whatever the locale, so bytes from 0x80 up keep their values.
std::string Lower(std::string strText) {
  for (char& c : strText)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return strText;
}

bool HasDigit(const std::string& strText) {
  for (char c : strText)
    if (c >= '0' && c <= '9') return true;
  return false;
}

// The identifier as the file holds it in its line.
std::string IdOf(const ListFact& list, const RosterLine& line) {
  const std::vector<std::string> vecFields = SplitFields(line.strText);
  const size_t nField =
      static_cast<size_t>(list.pFields[list.iIdField].iFileField);
  return nField <= vecFields.size() ? TrimSpaces(vecFields[nField - 1])
                                    : std::string();
}

// True when the bytes end inside a GBK character: a lead byte without its
// second byte.
bool EndsInsideGbkCharacter(const std::string& strText) {
  // The walk has to start at the first byte, because a second byte can itself lie in the lead
  // range: 0x81 0x81 is one whole character, while 0x81 0x81 0x81 ends inside the second.
  size_t i = 0;
  while (i < strText.size()) {
    const unsigned char c = static_cast<unsigned char>(strText[i]);
    if (c < 0x81 || c == 0xFF) {
      ++i;
      continue;
    }
    if (i + 1 >= strText.size()) return true;
    i += 2;
  }
  return false;
}

}  // namespace

bool JudgeEncoding(ListKind eKind, const std::string& strEncoding,
                   Finding* pFinding) {
  const bool bMember = eKind == LIST_MEMBER;
  const char* pMust = bMember ? "UTF-8" : "GBK (ANSI)";
  std::string strIs;
  // An encoding that no branch matches leaves strIs empty and is accepted. That is how a member
  // file with a byte-order mark in UTF-8 passes.
  if (strEncoding == "utf-16")
    strIs = "UTF-16";
  else if (bMember && strEncoding == "gbk")
    strIs = "GBK";
  else if (!bMember && strEncoding == "utf-8")
    strIs = "UTF-8 beyond ASCII";
  else if (!bMember && strEncoding == "utf-8-bom")
    strIs = "UTF-8 with a byte-order mark";
  if (strIs.empty()) return false;
  *pFinding = MakeFinding(
      eKind, CAUSE_WRONG_ENCODING, 0,
      "the file is " + strIs + "; the " + ListFactOf(eKind).pName +
          " file must be " + pMust +
          (bMember ? ": the module reads it as UTF-8"
                   : ": the module sends its bytes unchanged and the back "
                     "end reads them as GBK"));
  return true;
}

bool JudgeFieldCount(ListKind eKind, const std::vector<RosterLine>& vecLines,
                     Finding* pFinding) {
  const ListFact& list = ListFactOf(eKind);
  std::map<size_t, size_t> mapCounts;  // fields -> lines
  for (const RosterLine& line : vecLines)
    ++mapCounts[SplitFields(line.strText).size()];
  size_t nOther = 0, nMost = 0, nMostFields = 0;
  // The map runs from the fewest fields to the most and only a larger count replaces the leader,
  // so of two equally common wrong shapes the one with fewer fields is named.
  for (const auto& stCount : mapCounts) {
    if (stCount.first == static_cast<size_t>(list.nFileFields)) continue;
    nOther += stCount.second;
    if (stCount.second > nMost) {
      nMost = stCount.second;
      nMostFields = stCount.first;
    }
  }
  // Exactly half is still accepted: of 36 lines, 18 of another shape give 36 <= 36 and no finding,
  // while 19 give 38 and a finding.
  if (vecLines.empty() || nOther * 2 <= vecLines.size()) return false;
  *pFinding = MakeFinding(
      eKind, CAUSE_FIELD_COUNT, 0,
      std::to_string(list.nFileFields) + " fields expected, " +
          std::to_string(nMostFields) + " in " + std::to_string(nMost) +
          " of " + std::to_string(vecLines.size()) +
          " lines: a column is missing or added, and the fields after it "
          "go out in the wrong places");
  return true;
}

bool JudgeHeaderLine(ListKind eKind, const std::vector<RosterLine>& vecLines,
                     Finding* pFinding) {
  if (vecLines.empty()) return false;
  const ListFact& list = ListFactOf(eKind);
  const RosterLine& first = vecLines[0];
  bool bNamed = false;
  for (const std::string& strField : SplitFields(first.strText))
    for (int i = 0; i < list.nFields; ++i)
      bNamed = bNamed || Lower(TrimSpaces(strField)) == list.pFields[i].pName;
  size_t nWithDigits = 0;
  for (size_t i = 1; i < vecLines.size(); ++i)
    nWithDigits += HasDigit(IdOf(list, vecLines[i]));
  const size_t nOthers = vecLines.size() - 1;
  const bool bUnlikeOthers = nOthers > 0 && !HasDigit(IdOf(list, first)) &&
                             nWithDigits * 10 >= nOthers * 9;
  if (!bNamed && !bUnlikeOthers) return false;
  *pFinding = MakeFinding(eKind, CAUSE_HEADER_LINE, first.iLine,
                          "a header of column names: the module sends it as a "
                          "record (the format has no header line)");
  return true;
}

bool JudgeLastLine(ListKind eKind, const std::string& strBytes,
                   const std::vector<RosterLine>& vecLines, Finding* pFinding) {
  if (strBytes.empty() || vecLines.empty()) return false;
  const char cLast = strBytes.back();
  if (cLast == '\n' || cLast == '\r') return false;
  const RosterLine& last = vecLines.back();
  // The last line must be the very tail of the bytes; otherwise the missing line end does not
  // belong to it.
  if (strBytes.size() < last.strText.size() ||
      strBytes.compare(strBytes.size() - last.strText.size(),
                       last.strText.size(), last.strText) != 0)
    return false;  // the last line of the file was cut before a CR
  const ListFact& list = ListFactOf(eKind);
  const size_t nFields = SplitFields(last.strText).size();
  std::string strWhy;
  // A split character goes before the field count, so one reason is given even when both hold.
  if (EndsInsideGbkCharacter(std::string(last.strText)))
    strWhy = "its last character is cut in two";
  else if (nFields < static_cast<size_t>(list.nFileFields))
    strWhy = std::to_string(nFields) + " of " +
             std::to_string(list.nFileFields) + " fields";
  if (strWhy.empty()) return false;
  *pFinding = MakeFinding(eKind, CAUSE_CUT_LAST_LINE, last.iLine,
                          "no line end and " + strWhy +
                              ": the file was cut while it was written or "
                              "copied");
  return true;
}

bool JudgeChanged(ListKind eKind, const FileFacts& before,
                  const FileFacts& after, bool bSameBytes, Finding* pFinding) {
  if (before.bExists == after.bExists && before.nSize == after.nSize &&
      before.strModified == after.strModified && bSameBytes)
    return false;
  std::string strDetail = "the file changed while check ran (";
  // Names the first difference only, in the order presence, size, time, bytes. The last branch is
  // reached only when bSameBytes is false.
  if (before.bExists != after.bExists)
    strDetail += after.bExists ? "it appeared" : "it went away";
  else if (before.nSize != after.nSize)
    strDetail += std::to_string(before.nSize) + " bytes, then " +
                 std::to_string(after.nSize);
  else if (before.strModified != after.strModified)
    strDetail +=
        "modified " + before.strModified + ", then " + after.strModified;
  else
    strDetail += "the same size and time, other bytes";
  strDetail +=
      "): the program and the module may have read different versions; "
      "check it again once it is written whole";
  *pFinding = MakeFinding(eKind, CAUSE_CHANGED_DURING_CHECK, 0, strDetail);
  return true;
}

bool CFold::Folds(const Finding& head, const Finding& finding) {
  return finding.eList == head.eList && finding.eCause != head.eCause &&
         (head.iLine == 0 || finding.iLine == head.iLine);
}

void CFold::Add(const Finding& finding) {
  ++m_mapByCause[finding.eCause];
  // The count above grows for every finding, but a line equal to the last one kept is not named
  // again. Only neighbours are compared, so this relies on the findings of a line coming together.
  if (finding.iLine > 0 && m_vecLines.size() < kLinesNamed &&
      (m_vecLines.empty() || m_vecLines.back() != finding.iLine))
    m_vecLines.push_back(finding.iLine);
}

void CFold::Add(const CFold& other) {
  for (const auto& stCause : other.m_mapByCause)
    m_mapByCause[stCause.first] += stCause.second;
  for (int iLine : other.m_vecLines)
    if (m_vecLines.size() < kLinesNamed &&
        (m_vecLines.empty() || m_vecLines.back() != iLine))
      m_vecLines.push_back(iLine);
}

void CFold::Name(Finding* pHead) const {
  if (m_mapByCause.empty()) return;
  std::string strFolded;
  for (const auto& stCause : m_mapByCause)
    strFolded += (strFolded.empty() ? "" : ", ") +
                 std::to_string(stCause.second) + " " +
                 CauseName(static_cast<Cause>(stCause.first));
  if (!m_vecLines.empty()) {
    strFolded += m_vecLines.size() == 1 ? " (line" : " (lines";
    for (size_t i = 0; i < m_vecLines.size(); ++i)
      strFolded += (i == 0 ? " " : ", ") + std::to_string(m_vecLines[i]);
    // No line is kept past the fifth, so five names stand for five or more.
    strFolded += m_vecLines.size() == kLinesNamed ? ", ...)" : ")";
  }
  pHead->strDetail += "; under it: " + strFolded;
}

void FoldFindings(ListKind eKind, size_t nFrom, int iLine, Finding* pHead,
                  std::vector<Finding>* pFindings, const CFold* pBefore) {
  // The copy carries the eList and iLine to match by, so pHead keeps its own and only its detail
  // changes.
  Finding head = *pHead;
  head.eList = eKind;
  head.iLine = iLine;
  CFold fold;
  // Goes in first so that the earlier lines take the few places for named lines.
  if (pBefore != nullptr) fold.Add(*pBefore);
  // Kept findings slide down over the folded ones in a single pass, in their old order. nFrom must
  // not exceed the vector's size, or the resize below would add empty findings, and pHead must not
  // be an element from nFrom on, as that element may be moved.
  size_t nKept = nFrom;
  for (size_t i = nFrom; i < pFindings->size(); ++i) {
    Finding& finding = (*pFindings)[i];
    if (!CFold::Folds(head, finding)) {
      // Until something is folded both indexes are equal, and a finding moved onto itself could
      // lose its strings.
      if (nKept != i) (*pFindings)[nKept] = std::move(finding);
      ++nKept;
      continue;
    }
    fold.Add(finding);
  }
  pFindings->resize(nKept);
  fold.Name(pHead);
}

std::string FileDateOf(const std::string& strPath) {
  const size_t nSeparator = strPath.find_last_of("/\\");
  // The difference counts the separator too, so the name needs at least 12 characters:
  // /d/ABCDEFGH.txt gives ABCDEFGH, /d/BCDEFGH.txt an empty text. A path without a separator also
  // gives an empty one.
  if (nSeparator == std::string::npos || strPath.size() - nSeparator <= 12)
    return std::string();
  return strPath.substr(strPath.size() - 12, 8);
}
