// The tables of the text reports (check, diff): cells as a person reads
// them, columns aligned by their width on a terminal, so that Chinese text
// lines up.
#ifndef TAVRINK_HOST_OUTPUT_REPORT_TABLE_H_
#define TAVRINK_HOST_OUTPUT_REPORT_TABLE_H_

#include <ostream>
#include <string>
#include <vector>

typedef std::vector<std::string> ReportRow;

// A cell: "-" for none, quotes around a text that is empty or has spaces
// at its ends (which would not show), control characters as \xHH.
std::string ReportCell(bool bPresent, const std::string& strText);

// The widest a value from the day's files is shown in a table of findings
// or changes, in terminal columns; a longer one is cut and ends in
// kCutMark, so that its row stays one line. The JSON report keeps it whole.
const size_t kValueCellWidth = 40;
extern const char kCutMark[];  // "..."

// ReportCell of a value, cut to kValueCellWidth.
std::string ReportValueCell(bool bPresent, const std::string& strText);

// The rows, each after strIndent, every column as wide as its widest cell
// and two spaces apart.
void PrintReportTable(const std::vector<ReportRow>& vecRows,
                      const std::string& strIndent, std::ostream& out);

#endif  // TAVRINK_HOST_OUTPUT_REPORT_TABLE_H_
