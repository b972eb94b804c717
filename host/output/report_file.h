// Writing a report to its file, or to standard output.
#ifndef TAVRINK_HOST_OUTPUT_REPORT_FILE_H_
#define TAVRINK_HOST_OUTPUT_REPORT_FILE_H_

#include <functional>
#include <ostream>
#include <string>

// Writes the report with write to strPath, or to standard output when
// strPath is empty. False, with the reason in *pError, when it cannot be
// opened or written whole.
bool WriteReportFile(const std::string& strPath,
                     const std::function<void(std::ostream&)>& write,
                     std::string* pError);

#endif  // TAVRINK_HOST_OUTPUT_REPORT_FILE_H_
