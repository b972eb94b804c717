#include "host/output/report_file.h"

#include <fstream>
#include <iostream>

bool WriteReportFile(const std::string& strPath,
                     const std::function<void(std::ostream&)>& write,
                     std::string* pError) {
  std::ofstream file;
  std::ostream* pOut = &std::cout;
  if (!strPath.empty()) {
    file.open(strPath, std::ios::out | std::ios::binary);
    if (!file.is_open()) {
      *pError = "cannot open " + strPath + " for writing";
      return false;
    }
    pOut = &file;
  }
  write(*pOut);
  pOut->flush();
  if (pOut->good()) return true;
  *pError = "cannot write the report to " +
            (strPath.empty() ? std::string("standard output") : strPath);
  return false;
}
