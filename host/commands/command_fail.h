// How a command ends on an error: one line on standard error, and its exit
// code.
#ifndef TAVRINK_HOST_COMMANDS_COMMAND_FAIL_H_
#define TAVRINK_HOST_COMMANDS_COMMAND_FAIL_H_

#include <string>

// Writes "tavrink-host: error: TEXT" to standard error.
void SayError(const std::string& strText);
// The same, and returns iCode.
int Fail(int iCode, const std::string& strText);

#endif  // TAVRINK_HOST_COMMANDS_COMMAND_FAIL_H_
