// What the plain timing programs share: the module loaded as the host
// program loads it, a day's configuration from its INI file, and callbacks
// that count the messages sent and take the log lines without a word.
#ifndef TAVRINK_BENCH_MODULE_DAY_H_
#define TAVRINK_BENCH_MODULE_DAY_H_

#include <cstdio>
#include <string>

#include "host/day_files/ini_config.h"
#include "host/pass/exit_codes.h"
#include "host/pass/host_module.h"

class CModuleDay {
 public:
  // Loads the module at pModule and the configuration at pConfig, and
  // registers the callbacks; false, with the reason printed, when either
  // does not load.
  bool Open(const char* pModule, const char* pConfig) {
    std::string strError;
    if (m_module.Load(pModule, &strError) != EXIT_DONE ||
        !m_config.Load(pConfig, &strError)) {
      fprintf(stderr, "%s\n", strError.c_str());
      return false;
    }
    m_module.CallbackRegister(CALLBACK_TYPE_SEND,
                              reinterpret_cast<void*>(&OnSend));
    m_module.CallbackRegister(CALLBACK_TYPE_LOG,
                              reinterpret_cast<void*>(&OnLog));
    return true;
  }
  CHostModule& Module() { return m_module; }
  IHostConfig* Config() { return &m_config; }
  // The messages sent since the program began.
  static unsigned long long Messages() { return s_nMessages; }

 private:
  static int TAVRINK_CALL OnSend(const char*, int, int, int, int) {
    ++s_nMessages;
    return 0;
  }
  static int TAVRINK_CALL OnLog(const char*, int, int) { return 0; }

  static inline unsigned long long s_nMessages = 0;
  CHostModule m_module;
  CIniConfig m_config;
};

#endif  // TAVRINK_BENCH_MODULE_DAY_H_
