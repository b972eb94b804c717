// The properties the module reports to the host.
#ifndef TAVRINK_PLUGIN_PROPERTIES_H_
#define TAVRINK_PLUGIN_PROPERTIES_H_

// Fills the host's buffers as GetNewProperty promises: the four texts in
// whole with their terminator, the market code as exactly 100 bytes, and the
// three file entries with their bounded copies. No other byte is touched.
// -1 (nothing written) when any pointer is null, else 0.
int FillProperties(char* pMarketName, char* pModuleName, char* pVersion,
                   char* pFourth, const char* pUntouched, char* pMarketCode,
                   char* pFileTable);

#endif  // TAVRINK_PLUGIN_PROPERTIES_H_
