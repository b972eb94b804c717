#include "plugin/properties.h"

#include <cstring>

#include "host_link/host_api.h"
#include "host_link/wire.h"

namespace {

struct PropertyFileEntry {
  const char* pKey;
  const char* pDescription;
  const char* pFileName;
};

// Each key is the configuration key of that file's path in kFileSection.
const PropertyFileEntry kFiles[PROPERTY_FILE_COUNT] = {
    {kMemberFileKey, "市场交易商", "bondmbrinfo.xml"},
    {kInvestorFileKey, "市场交易主体", "bondinvestorinfo.tsv"},
    {kTraderFileKey, "市场交易员", "bondtraderinfo.tsv"},
};

// Writes exactly nWritten bytes: the text, then zero bytes (strncpy's
// contract); bytes beyond stay as the host had them.
void PutBounded(char* pDst, const char* pText, size_t nWritten) {
  strncpy(pDst, pText, nWritten);
}

}  // namespace

int FillProperties(char* pMarketName, char* pModuleName, char* pVersion,
                   char* pFourth, const char* pUntouched, char* pMarketCode,
                   char* pFileTable) {
  if (!pMarketName || !pModuleName || !pVersion || !pFourth || !pUntouched ||
      !pMarketCode || !pFileTable)
    return -1;
  strcpy(pMarketName, "债券抵押式市场");
  strcpy(pModuleName, "tavrink.dll");
  strcpy(pVersion, TAVRINK_MODULE_VERSION);
  strcpy(pFourth, "2");
  PutBounded(pMarketCode, kMarketCode, PROPERTY_MARKET_CODE_SIZE);
  for (int i = 0; i < PROPERTY_FILE_COUNT; ++i) {
    char* pEntry = pFileTable + i * PROPERTY_FILE_ENTRY_SIZE;
    PutBounded(pEntry + PROPERTY_KEY_OFFSET, kFiles[i].pKey,
               PROPERTY_KEY_WRITTEN);
    PutBounded(pEntry + PROPERTY_DESC_OFFSET, kFiles[i].pDescription,
               PROPERTY_DESC_WRITTEN);
    PutBounded(pEntry + PROPERTY_NAME_OFFSET, kFiles[i].pFileName,
               PROPERTY_NAME_WRITTEN);
  }
  return 0;
}
