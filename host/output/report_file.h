// Writing a report (or run's records) to its file, or to standard output.
#ifndef TAVRINK_HOST_OUTPUT_REPORT_FILE_H_
#define TAVRINK_HOST_OUTPUT_REPORT_FILE_H_

#include <fstream>
#include <functional>
#include <ostream>
#include <string>

// The place a report goes while it is written: the file at a path, or
// standard output for an empty path.
class CReportFile {
 public:
  // False, with the reason in *pError, when the file cannot be opened.
  bool Open(const std::string& strPath, std::string* pError);
  std::ostream& Stream() { return *m_pOut; }
  bool IsFile() const { return m_pOut == &m_file; }
  // What messages call it: the path, or "standard output".
  std::string Name() const;
  // Flushes; false, with the reason in *pError, when not all was written.
  bool Finish(std::string* pError);

 private:
  std::string m_strPath;
  std::ofstream m_file;
  std::ostream* m_pOut = nullptr;
};

// Writes the report with write to strPath, or to standard output when
// strPath is empty. False, with the reason in *pError, when it cannot be
// opened or written whole.
bool WriteReportFile(const std::string& strPath,
                     const std::function<void(std::ostream&)>& write,
                     std::string* pError);

#endif  // TAVRINK_HOST_OUTPUT_REPORT_FILE_H_
