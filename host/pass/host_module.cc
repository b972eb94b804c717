/*
 * Binds a module's exported functions to a CHostModule and sets the level of the log library
 * beside it. Load must come first, since SetLogLevel finds the library from the path that Load
 * keeps. Whatever was loaded stays so until the destructor, even after an error, so the failing
 * branches unload nothing themselves.
 */
#include "host/pass/host_module.h"

#include "host/day_files/file_paths.h"
#include "host/pass/exit_codes.h"
#include "platform/host_platform.h"

namespace {

// A missing symbol is noted and stored as null instead of ending the search, so that Load can name
// all missing exports in one message.
template <typename Fn>
void Resolve(void* pModule, const char* pName, Fn* pFunction,
             std::vector<std::string>* pMissing) {
  void* pSymbol = PlatformModuleSymbol(pModule, pName);
  if (pSymbol == nullptr) pMissing->push_back(pName);
  *pFunction = reinterpret_cast<Fn>(pSymbol);
}

}  // namespace

CHostModule::~CHostModule() {
  if (m_pModule != nullptr) PlatformUnloadModule(m_pModule);
  if (m_pLogLibrary != nullptr) PlatformUnloadModule(m_pLogLibrary);
}

int CHostModule::Load(const std::string& strPath, std::string* pError) {
  m_strPath = AsLoadablePath(strPath);
  m_pModule = PlatformLoadModule(m_strPath.c_str());
  if (m_pModule == nullptr) {
    *pError =
        "cannot load the module " + strPath + ": " + PlatformModuleError();
    return EXIT_MODULE_LOAD;
  }
  std::vector<std::string> vecMissing;
// Makes one Resolve call per name in the list: #name is the symbol looked up, and name the member
// that receives its address.
#define TAVRINK_RESOLVE_EXPORT(name) \
  Resolve(m_pModule, #name, &name, &vecMissing);
  TAVRINK_EXPORT_LIST(TAVRINK_RESOLVE_EXPORT)
#undef TAVRINK_RESOLVE_EXPORT
  if (!vecMissing.empty()) {
    std::string strList;
    for (const std::string& strName : vecMissing)
      strList += (strList.empty() ? "" : ", ") + strName;
    *pError = "the module " + strPath + " lacks the export" +
              (vecMissing.size() > 1 ? "s " : " ") + strList;
    return EXIT_MODULE_EXPORTS;
  }
  return EXIT_DONE;
}

int CHostModule::SetLogLevel(int iLevel, std::string* pError) {
  const std::string strLibrary = LogLibraryBeside(m_strPath);
  // A later call reuses the library already loaded, so the destructor has one handle to release.
  if (m_pLogLibrary == nullptr)
    m_pLogLibrary = PlatformLoadModule(strLibrary.c_str());
  if (m_pLogLibrary == nullptr) {
    *pError = "cannot load the log library " + strLibrary + ": " +
              PlatformModuleError();
    return EXIT_MODULE_LOAD;
  }
  // The symbol is a variable, not a function, so its address is used as an int pointer and the
  // level is stored through it.
  int* pLevel =
      static_cast<int*>(PlatformModuleSymbol(m_pLogLibrary, "g_iLogLevel"));
  if (pLevel == nullptr) {
    *pError = "the log library " + strLibrary + " lacks g_iLogLevel";
    return EXIT_MODULE_LOAD;
  }
  *pLevel = iLevel;
  return EXIT_DONE;
}
