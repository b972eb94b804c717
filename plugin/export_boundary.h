// The boundary between the host and the module. The host is built with
// another compiler and cannot take an exception: every export runs its work
// through ExportCall, which catches whatever the work throws (a host
// callback or configuration lookup that throws included), logs one level-8
// line naming the export and answers the host as for a failure of that
// call. The module's own code does not rely on it: it handles the failures
// it knows (memory, the messaging library) where they arise, and stays
// consistent when an exception passes through it.
#ifndef TAVRINK_PLUGIN_EXPORT_BOUNDARY_H_
#define TAVRINK_PLUGIN_EXPORT_BOUNDARY_H_

// Logs "[<pExport>] 发生异常,返回码<iResult>." at level 8.
void LogExportException(const char* pExport, int iResult);
// Logs "[<pExport>] 发生异常!" at level 8, for an export without a result.
void LogExportException(const char* pExport);

// The result of work(), or iFailResult (and its line) when work throws.
template <typename Work>
int ExportCall(const char* pExport, int iFailResult, Work work) {
  try {
    return work();
  } catch (...) {
    LogExportException(pExport, iFailResult);
    return iFailResult;
  }
}

// The same for an export without a result.
template <typename Work>
void ExportCallVoid(const char* pExport, Work work) {
  try {
    work();
  } catch (...) {
    LogExportException(pExport);
  }
}

#endif  // TAVRINK_PLUGIN_EXPORT_BOUNDARY_H_
