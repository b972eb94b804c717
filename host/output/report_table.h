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

// The cells of a value the module cut at its field's width, as the file
// holds it and as it is sent, each at most kValueCellWidth wide and both
// showing the place of the cut: the file's cell ends what is sent (its
// end only, after kCutMark, when it is long) with kCutPlace and goes on
// with the start of what is cut off; the sent cell shows its end. Values
// that fit are shown whole, as ReportValueCell shows them.
extern const char kCutPlace[];  // "[cut]"
void ReportCutCells(const std::string& strFile, const std::string& strSent,
                    std::string* pFileCell, std::string* pSentCell);

// The rows, each after strIndent, every column as wide as its widest cell
// and two spaces apart.
void PrintReportTable(const std::vector<ReportRow>& vecRows,
                      const std::string& strIndent, std::ostream& out);

#endif  // TAVRINK_HOST_OUTPUT_REPORT_TABLE_H_
