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
  typedef int(TAVRINK_CALL* PFN_INIT)(int, int, int, IHostConfig*);
  typedef void(TAVRINK_CALL* PFN_VOID)(void);
  typedef int(TAVRINK_CALL* PFN_INT4)(int, int, int, int);
  typedef int(TAVRINK_CALL* PFN_REGISTER)(int, void*);
  typedef int(TAVRINK_CALL* PFN_INT1)(int);
  typedef int(TAVRINK_CALL* PFN_INT0)(void);
  typedef int(TAVRINK_CALL* PFN_PROPERTY)(char*, char*, char*, char*, char*,
                                          char*, char*);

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

  PFN_INIT InitHQScan = nullptr;
  PFN_VOID ReleaseHQScan = nullptr;
  PFN_INT4 StartScan = nullptr;
  PFN_VOID StopScan = nullptr;
  PFN_REGISTER CallbackRegister = nullptr;
  PFN_INT4 DemandStock = nullptr;
  PFN_INT0 RealCall = nullptr;
  PFN_INT1 TimeCall = nullptr;
  PFN_PROPERTY GetNewProperty = nullptr;
  PFN_INT1 SpecialDeal = nullptr;

 private:
  void* m_pModule = nullptr;
  void* m_pLogLibrary = nullptr;
  std::string m_strPath;
};

#endif  // TAVRINK_HOST_PASS_HOST_MODULE_H_
