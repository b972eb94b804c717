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
  return CutToWidth(ReportCell(bPresent, strText), kValueCellWidth, kCutMark);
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
      if (i + 1 < row.size())
        strLine += std::string(vecWidths[i] - DisplayWidth(row[i]) + 2, ' ');
    }
    out << strLine << '\n';
  }
}
