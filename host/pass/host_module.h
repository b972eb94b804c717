// The module as the host program loads it: by path, through the platform
// seam, with its ten exports resolved by name. The module's state is global,
// so a program loads it once per run.
#ifndef TAVRINK_HOST_PASS_HOST_MODULE_H_
#define TAVRINK_HOST_PASS_HOST_MODULE_H_

#include <string>
#include <vector>

#include "host_link/host_api.h"

class CHostModule {
 public:
  CHostModule() = default;
  // Unloads the module (and the log library, when it was opened).
  ~CHostModule();
  CHostModule(const CHostModule&) = delete;
  CHostModule& operator=(const CHostModule&) = delete;

  // Loads the module at strPath and resolves every export. Returns
  // EXIT_DONE, EXIT_MODULE_LOAD (the loader's reason in *pError) or
  // EXIT_MODULE_EXPORTS (*pError names every missing export).
  int Load(const std::string& strPath, std::string* pError);

  // Writes iLevel into g_iLogLevel of the host's log library beside the
  // module, which the module reads before every log line. EXIT_DONE, or
  // EXIT_MODULE_LOAD with the reason in *pError.
  int SetLogLevel(int iLevel, std::string* pError);

  const std::string& Path() const { return m_strPath; }

  // One pointer per export, named and typed as host_api.h declares it.
#define TAVRINK_EXPORT_POINTER(name) decltype(&::name) name = nullptr;
  TAVRINK_EXPORT_LIST(TAVRINK_EXPORT_POINTER)
#undef TAVRINK_EXPORT_POINTER

 private:
  void* m_pModule = nullptr;
  void* m_pLogLibrary = nullptr;
  std::string m_strPath;
};

#endif  // TAVRINK_HOST_PASS_HOST_MODULE_H_
