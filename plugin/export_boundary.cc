/*
 * Writes the log line when ExportCall or ExportCallVoid catches an exception, before either
 * returns.
 */
#include "plugin/export_boundary.h"

#include "host_link/log_channel.h"

void LogExportException(const char* pExport, int iResult) {
  TVK_LOG(LOG_FAIL, "[" << pExport << "] 发生异常,返回码" << iResult << ".");
}

void LogExportException(const char* pExport) {
  TVK_LOG(LOG_FAIL, "[" << pExport << "] 发生异常!");
}
