/*
 * Fail writes through SayError, so both give the same line; iCode passes through unchanged.
 */
#include "host/commands/command_fail.h"

#include <iostream>

void SayError(const std::string& strText) {
  std::cerr << "tavrink-host: error: " << strText << '\n';
}

int Fail(int iCode, const std::string& strText) {
  SayError(strText);
  return iCode;
}
