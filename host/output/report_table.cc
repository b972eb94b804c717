#include "host/output/report_table.h"

#include <algorithm>

#include "host/output/text_table.h"
#include "host/records/shown_text.h"

std::string ReportCell(bool bPresent, const std::string& strText) {
  if (!bPresent) return "-";
  const std::string strShown = EscapeControls(strText);
  if (strShown.empty() || strShown.front() == ' ' || strShown.back() == ' ')
    return "\"" + strShown + "\"";
  return strShown;
}

// Plain dots: a terminal set for Chinese shows an ellipsis two columns wide.
const char kCutMark[] = "...";

std::string ReportValueCell(bool bPresent, const std::string& strText) {
  // Cut after quoting, so a long quoted value ends in the mark, not a quote: at most 37 columns of
  // it, then three dots.
  return CutToWidth(ReportCell(bPresent, strText), kValueCellWidth, kCutMark);
}

const char kCutPlace[] = "[cut]";

namespace {

// The widest the end of what is sent is shown before kCutPlace, so that
// what is cut off shows too.
const size_t kSentEndWidth = 20;

bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The longest end of whole characters of strUtf8 that takes at most nWidth
// columns, after kCutMark when it is not the whole text.
std::string EndToWidth(const std::string& strUtf8, size_t nWidth) {
  if (DisplayWidth(strUtf8) <= nWidth) return strUtf8;
  const size_t nRoom = nWidth - DisplayWidth(kCutMark);
  size_t iFrom = strUtf8.size();
  while (iFrom > 0) {
    size_t iStart = iFrom - 1;
    while (iStart > 0 && IsContinuation(strUtf8[iStart])) --iStart;
    if (DisplayWidth(strUtf8.substr(iStart)) > nRoom) break;
    iFrom = iStart;
  }
  return kCutMark + strUtf8.substr(iFrom);
}

// Bytes of the start the two texts share, in whole characters.
size_t SharedStart(const std::string& strA, const std::string& strB) {
  size_t i = 0;
  while (i < strA.size() && i < strB.size() && strA[i] == strB[i]) ++i;
  while (i > 0 && i < strA.size() && IsContinuation(strA[i])) --i;
  return i;
}

}  // namespace

void ReportCutCells(const std::string& strFile, const std::string& strSent,
                    std::string* pFileCell, std::string* pSentCell) {
  *pFileCell = ReportValueCell(true, strFile);
  *pSentCell = ReportValueCell(true, strSent);
  if (DisplayWidth(ReportCell(true, strFile)) <= kValueCellWidth) return;
  const std::string strShownFile = EscapeControls(strFile);
  const std::string strShownSent = EscapeControls(strSent);
  const size_t nShared = SharedStart(strShownFile, strShownSent);
  const std::string strKept =
      EndToWidth(strShownFile.substr(0, nShared), kSentEndWidth) + kCutPlace;
  *pFileCell =
      strKept + CutToWidth(strShownFile.substr(nShared),
                           kValueCellWidth - DisplayWidth(strKept), kCutMark);
  *pSentCell = EndToWidth(strShownSent, kValueCellWidth);
}

void PrintReportTable(const std::vector<ReportRow>& vecRows,
                      const std::string& strIndent, std::ostream& out) {
  std::vector<size_t> vecWidths;
  for (const ReportRow& row : vecRows) {
    if (vecWidths.size() < row.size()) vecWidths.resize(row.size(), 0);
    for (size_t i = 0; i < row.size(); ++i)
      vecWidths[i] = std::max(vecWidths[i], DisplayWidth(row[i]));
  }
  for (const ReportRow& row : vecRows) {
    std::string strLine = strIndent;
    for (size_t i = 0; i < row.size(); ++i) {
      strLine += row[i];
      // The last cell gets no padding, so short rows don't trail blanks.
      if (i + 1 < row.size())
        strLine += std::string(vecWidths[i] - DisplayWidth(row[i]) + 2, ' ');
    }
    out << strLine << '\n';
  }
}
