/*
 * Sends a report to a file or to standard output through one stream pointer, in the order Open,
 * write, Finish.
 */
#include "host/output/report_file.h"

#include <iostream>

bool CReportFile::Open(const std::string& strPath, std::string* pError) {
  m_strPath = strPath;
  m_pOut = &std::cout;
  if (strPath.empty()) return true;
  // Binary mode keeps each '\n' a single byte on Windows too, where text mode would write "\r\n".
  m_file.open(strPath, std::ios::out | std::ios::binary);
  if (!m_file.is_open()) {
    *pError = "cannot open " + strPath + " for writing";
    return false;
  }
  m_pOut = &m_file;
  return true;
}

std::string CReportFile::Name() const {
  return m_strPath.empty() ? std::string("standard output") : m_strPath;
}

bool CReportFile::Finish(std::string* pError) {
  // The flush comes first because a full disk may show only when buffered bytes go out.
  m_pOut->flush();
  if (m_pOut->good()) return true;
  *pError = "cannot write the report to " + Name();
  return false;
}

bool WriteReportFile(const std::string& strPath,
                     const std::function<void(std::ostream&)>& write,
                     std::string* pError) {
  CReportFile file;
  if (!file.Open(strPath, pError)) return false;
  write(file.Stream());
  return file.Finish(pError);
}
