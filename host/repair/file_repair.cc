/*
 * Plans one file's repair in memory and writes nothing to disk. PlanFileRepair gives the
 * original's bytes to a CFilePlan, whose Run passes m_strBytes from step to step in a fixed order,
 * with the form or encoding judged afresh where a step depends on it. A step that returns true has
 * either changed the bytes and recorded that through Step, or found nothing to do. One that
 * returns false has already filled in the refusal through RefuseFile, and the steps after it do
 * not run. The bytes reach the FileRepair only once JudgeWhole has passed them.
 */
#include "host/repair/file_repair.h"

#include <utility>

#include "host/check/file_rules.h"
#include "host/day_files/file_kind.h"
#include "host/day_files/member_reading.h"
#include "host/day_files/roster_reading.h"
#include "host/day_files/text_encoding.h"
#include "host/records/shown_text.h"
#include "host/repair/gzip_inflate.h"
#include "host/repair/text_recode.h"

namespace {

const char kExportAgain[] =
    "export the list again from its source, or mend it there";

// Folds ASCII letters only, whatever the locale; tolower would depend on it and may not be given a
// negative char.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

// "U+20BB7 '𠮷'".
std::string CharacterText(const std::string& strUtf8) {
  if (strUtf8.empty()) return "a character";
  unsigned cp = static_cast<unsigned char>(strUtf8[0]);
  const size_t n = strUtf8.size();
  // The string must hold one well-formed character, since its size alone picks the mask for the
  // lead byte. F0 A0 AE B7 gives 0, then 20, 2E and 37 (hex) six bits at a time, which is U+20BB7.
  if (n > 1) cp &= n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07;
  for (size_t i = 1; i < n; ++i)
    cp = (cp << 6) | (static_cast<unsigned char>(strUtf8[i]) & 0x3F);
  char szCode[16];
  snprintf(szCode, sizeof(szCode), "U+%04X", cp);
  return std::string(szCode) + " '" + ShowUtf8(strUtf8) + "'";
}

// The member file's XML declaration made to name UTF-8: the value of its
// encoding pseudo-attribute, when it has one that names another. Returns
// whether it changed anything.
bool DeclareUtf8(std::string* pText) {
  std::string& strText = *pText;
  // A member file keeps its byte-order mark, so the declaration may start at byte 3.
  size_t nStart = strText.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  if (strText.compare(nStart, 5, "<?xml") != 0) return false;
  const size_t nEnd = strText.find("?>", nStart);
  if (nEnd == std::string::npos) return false;
  const size_t nName = strText.find("encoding", nStart);
  // A match beyond the "?>" belongs to the document's content, not to its declaration. A
  // declaration without an encoding is left alone, since XML then takes UTF-8.
  if (nName == std::string::npos || nName > nEnd) return false;
  size_t i = nName + 8;
  while (i < nEnd && (strText[i] == ' ' || strText[i] == '\t')) ++i;
  if (i >= nEnd || strText[i] != '=') return false;
  ++i;
  while (i < nEnd && (strText[i] == ' ' || strText[i] == '\t')) ++i;
  if (i >= nEnd || (strText[i] != '"' && strText[i] != '\'')) return false;
  const char cQuote = strText[i];
  const size_t nValue = i + 1;
  // The value ends at the same quote that opened it; only the text between the two is replaced, so
  // encoding='GBK' becomes encoding='UTF-8'.
  const size_t nClose = strText.find(cQuote, nValue);
  if (nClose == std::string::npos || nClose > nEnd) return false;
  std::string strValue = strText.substr(nValue, nClose - nValue);
  for (char& c : strValue) c = Lower(c);
  if (strValue == "utf-8" || strValue == "utf8") return false;
  strText.replace(nValue, nClose - nValue, "UTF-8");
  return true;
}

// Each step of one file's repair, on the bytes the one before left.
class CFilePlan {
 public:
  // Every kind but LIST_MEMBER is handled as a roster. pRepair is kept as a pointer and filled in
  // as the steps run, so it must outlive the plan.
  CFilePlan(ListKind eKind, FileRepair* pRepair)
      : m_eKind(eKind), m_bRoster(eKind != LIST_MEMBER), m_pRepair(pRepair) {}

  // The order matters. The mark goes before Recode, which acts on "utf-8" but not on "utf-8-bom",
  // and line ends are mended before DropHeader, which looks for a LF to find where the header
  // stops.
  void Run(const std::string& strBytes) {
    m_strBytes = strBytes;
    if (Decompress() && KindKnown() && RemoveMark() && Recode() &&
        MendLineEnds() && DropHeader() && JudgeWhole())
      m_pRepair->strBytes = std::move(m_strBytes);
  }

 private:
  void Step(std::string strDone, uint64_t nLines) {
    m_pRepair->vecSteps.push_back(RepairStep{std::move(strDone), nLines});
  }

  // Returns false in every case, so that a step can refuse and stop the chain in one return
  // statement. An iLine of 0 is passed where the finding is of the file and not of a line.
  bool Refuse(Cause eCause, int iLine, const std::string& strDetail,
              const std::string& strInstead) {
    RefuseFile(MakeFinding(m_eKind, eCause, iLine, strDetail), strInstead,
               m_pRepair);
    return false;
  }

  bool Decompress() {
    const FileKind kind = ClassifyFile(m_strBytes, m_bRoster);
    // Other compressed formats pass through here unchanged and are refused by KindKnown.
    if (kind.eForm != FILE_FORM_COMPRESSED ||
        std::string(kind.pFormat) != "gzip")
      return true;
    std::string strOut, strError;
    if (Gunzip(m_strBytes, kMaxDecompressed, &strOut, &strError) != GUNZIP_DONE)
      return Refuse(CAUSE_WRONG_FORMAT, 0,
                    "the file is compressed (gzip) and " + strError,
                    "decompress it by hand to see what it holds, or fetch "
                    "it again");
    // Only one layer is taken off. KindKnown classifies what came out, so a result that is itself
    // compressed is refused, not inflated again.
    m_strBytes.swap(strOut);
    Step("decompressed (gzip)", LinesOf(m_strBytes));
    return true;
  }

  // A file of another kind than text (or UTF-16 text) is refused with the
  // gate's finding of it.
  bool KindKnown() {
    const FileKind kind = ClassifyFile(m_strBytes, m_bRoster);
    switch (kind.eForm) {
      case FILE_FORM_COMPRESSED:
      case FILE_FORM_ARCHIVE:
      case FILE_FORM_HTML:
      case FILE_FORM_BINARY: {
        Finding finding;
        // No XML has been read yet, hence the empty MemberReading. The result is not tested, so
        // each form listed above has to be one that JudgeFileKind gives a finding for.
        JudgeFileKind(m_eKind, kind, MemberReading(), &finding);
        RefuseFile(finding,
                   kind.eForm == FILE_FORM_ARCHIVE
                       ? "take the list's file out of the archive"
                   : kind.eForm == FILE_FORM_COMPRESSED
                       ? "decompress it"
                       : "fetch or export the file again",
                   m_pRepair);
        return false;
      }
      default:
        return true;
    }
  }

  bool RemoveMark() {
    // Rosters only: a member file goes on with its mark in place.
    if (!m_bRoster || SniffEncoding(m_strBytes) != std::string("utf-8-bom"))
      return true;
    m_strBytes.erase(0, 3);
    Step(
        "removed the UTF-8 byte-order mark, which the module would send "
        "as part of the first record",
        1);
    return true;
  }

  // A fault that names a character means the text was read but GBK has no place for that
  // character; one without a character means the bytes themselves could not be converted. The two
  // need different advice to the operator.
  bool RefuseRecode(const RecodeFault& fault) {
    if (!fault.strCharacter.empty())
      return Refuse(
          CAUSE_NOT_IN_GBK, fault.iLine,
          CharacterText(fault.strCharacter) + " on line " +
              std::to_string(fault.iLine) + ": " + fault.strWhy +
              ", and saving the file as GBK would put a substitute in its "
              "place",
          "write the character another way (or leave it out) in the "
          "source, then export the list again as GBK");
    return Refuse(CAUSE_WRONG_ENCODING, fault.iLine,
                  "line " + std::to_string(fault.iLine) + ": " + fault.strWhy,
                  kExportAgain);
  }

  // A roster to GBK, a member file to UTF-8, from UTF-16 by way of UTF-8.
  bool Recode() {
    const std::string strEncoding = SniffEncoding(m_strBytes);
    const bool bUtf16 = strEncoding == "utf-16";
    // A roster already in GBK and a member file already in UTF-8 match neither flag and keep their
    // bytes. So does an encoding that SniffEncoding gives another name.
    const bool bToGbk = m_bRoster && (bUtf16 || strEncoding == "utf-8");
    const bool bToUtf8 = !m_bRoster && (bUtf16 || strEncoding == "gbk");
    if (!bToGbk && !bToUtf8) return true;
    RecodeFault fault;
    std::string strFrom = "UTF-8", strUtf8, strOut;
    if (bUtf16) {
      const FileKind kind = ClassifyFile(m_strBytes, m_bRoster);
      if (!Utf16ToUtf8Exactly(m_strBytes, kind.bBigEndian, &strUtf8, &fault))
        return RefuseRecode(fault);
      strFrom = std::string("UTF-16 (") + (kind.bBigEndian ? "big" : "little") +
                "-endian" +
                (kind.bByteOrderMark ? ", with its byte-order mark" : "") + ")";
    }
    uint64_t nLines = 0;
    if (bToGbk) {
      // A UTF-16 roster takes two conversions, to UTF-8 above and to GBK here, and either can
      // refuse it; a UTF-16 member file is finished after the first.
      if (!Utf8ToGbkExactly(bUtf16 ? strUtf8 : m_strBytes, &strOut, &nLines,
                            &fault))
        return RefuseRecode(fault);
    } else if (bUtf16) {
      strOut.swap(strUtf8);
    } else {
      strFrom = "GBK";
      if (!GbkToUtf8Exactly(m_strBytes, &strOut, &nLines, &fault))
        return RefuseRecode(fault);
    }
    if (bUtf16) nLines = LinesOf(strOut);  // every line's bytes change
    m_strBytes.swap(strOut);
    Step("converted " + strFrom + " to " + (bToGbk ? "GBK" : "UTF-8"), nLines);
    // Reached only after a conversion, so the declaration of a member file that was UTF-8 from the
    // start is not touched. Left naming GBK, it would have a parser misread the new bytes.
    if (bToUtf8 && DeclareUtf8(&m_strBytes))
      Step("its XML declaration now names the encoding UTF-8", 1);
    return true;
  }

  bool MendLineEnds() {
    if (!m_bRoster) return true;
    const FileKind kind = ClassifyFile(m_strBytes, true);
    // Only a file classified as ending its lines with CR alone goes on: the loop below adds a LF
    // after every CR and would turn CR LF into CR LF LF.
    if (kind.eForm != FILE_FORM_TEXT || kind.eLineEnds != LINE_ENDS_CR)
      return true;
    std::string strOut;
    strOut.reserve(m_strBytes.size() + kind.nCrOnlyEnds);
    // "a\rb\r" becomes "a\r\nb\r\n", two bytes longer. The second byte of a GBK character is never
    // as low as CR, so no character is split.
    for (char c : m_strBytes) {
      strOut.push_back(c);
      if (c == '\r') strOut.push_back('\n');
    }
    m_strBytes.swap(strOut);
    Step("made the line ends of CR alone CR LF", kind.nCrOnlyEnds);
    return true;
  }

  bool DropHeader() {
    if (!m_bRoster) return true;
    // The lines' strText must point into m_strBytes, as the subtraction below relies on it.
    // Nothing may change m_strBytes before the offset is taken, and vecLines must not be used
    // after the erase.
    const std::vector<RosterLine> vecLines = ReadRosterLines(m_strBytes);
    Finding finding;
    if (!JudgeHeaderLine(m_eKind, vecLines, &finding)) return true;
    // The header's bytes, through its line end.
    const size_t nStart =
        static_cast<size_t>(vecLines[0].strText.data() - m_strBytes.data());
    // For "id\tname\r\n1\tx\r\n" the LF is at 8 and nEnd is 9, so "1\tx\r\n" is left. Without a LF
    // the header runs to the end of the file, and JudgeWhole gets what remains.
    size_t nEnd = m_strBytes.find('\n', nStart);
    nEnd = nEnd == std::string::npos ? m_strBytes.size() : nEnd + 1;
    const std::string strHeader = m_strBytes.substr(nStart, nEnd - nStart);
    m_strBytes.erase(nStart, nEnd - nStart);
    Step("dropped line " + std::to_string(finding.iLine) +
             ", a header of column names (\"" +
             EscapeControls(ShowGbk(TrimLineEnd(strHeader)).strUtf8) + "\")",
         1);
    return true;
  }

  static std::string TrimLineEnd(std::string strLine) {
    while (!strLine.empty() &&
           (strLine.back() == '\n' || strLine.back() == '\r'))
      strLine.pop_back();
    return strLine;
  }

  // The file as repaired, judged whole by the gate's rules: what is still
  // wrong cannot be mended without a guess.
  bool JudgeWhole() {
    const FileKind kind = ClassifyFile(m_strBytes, m_bRoster);
    Finding finding;
    if (m_bRoster) {
      // The kind is judged before the fields, so that a file of the wrong form is refused for that
      // and not for the field counts that follow from it.
      if (JudgeFileKind(m_eKind, kind, MemberReading(), &finding))
        return RefuseWith(finding, kExportAgain);
      const std::vector<RosterLine> vecLines = ReadRosterLines(m_strBytes);
      if (JudgeFieldCount(m_eKind, vecLines, &finding))
        return RefuseWith(finding,
                          "export the list again with the format's fields, "
                          "in its order, separated by tabs");
      if (JudgeLastLine(m_eKind, m_strBytes, vecLines, &finding))
        return RefuseWith(finding, "copy the whole file again");
      return true;
    }
    // The member file is loaded before its kind is judged, because JudgeFileKind needs the reading
    // to compare the element names.
    const MemberReading members = ReadMemberFile(m_strBytes);
    if (!members.bRead) {
      Finding notLoaded = MakeFinding(
          m_eKind, CAUSE_NOT_LOADED, members.iErrorLine,
          members.strError +
              (members.iErrorLine > 0
                   ? " (line " + std::to_string(members.iErrorLine) +
                         ", column " + std::to_string(members.iErrorColumn) +
                         ")"
                   : std::string()));
      return RefuseWith(notLoaded, "fetch the member file again whole");
    }
    if (JudgeFileKind(m_eKind, kind, members, &finding))
      return RefuseWith(finding,
                        "write the element names as the module reads them");
    return true;
  }

  // For a finding the gate's rules have already made; Refuse makes its own from a cause and a
  // line.
  bool RefuseWith(const Finding& finding, const char* pInstead) {
    RefuseFile(finding, pInstead, m_pRepair);
    return false;
  }

  ListKind m_eKind;
  bool m_bRoster;
  FileRepair* m_pRepair;
  std::string m_strBytes;
};

}  // namespace

// Drops the steps already recorded, so a refused file never reports work done on it. The swap with
// a temporary gives the buffer's memory back, which clear() need not do; that counts for bytes
// that may run to kMaxDecompressed. strOriginal and strCopy are kept.
void RefuseFile(const Finding& finding, const std::string& strInstead,
                FileRepair* pRepair) {
  pRepair->bRefused = true;
  pRepair->stRefusal = finding;
  pRepair->strInstead = strInstead;
  pRepair->vecSteps.clear();
  std::string().swap(pRepair->strBytes);
}

// Expects a fresh FileRepair: steps are appended to vecSteps, and bRefused is set on refusal but
// not reset here.
void PlanFileRepair(ListKind eKind, const std::string& strBytes,
                    FileRepair* pRepair) {
  pRepair->eList = eKind;
  CFilePlan(eKind, pRepair).Run(strBytes);
}
