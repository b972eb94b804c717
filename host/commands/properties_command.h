// tavrink-host properties: what the module reports through GetNewProperty,
// decoded from GBK, with its table of files.
#ifndef TAVRINK_HOST_COMMANDS_PROPERTIES_COMMAND_H_
#define TAVRINK_HOST_COMMANDS_PROPERTIES_COMMAND_H_

#include <ostream>
#include <string>

namespace CLI {
class App;
}  // namespace CLI

// Declares properties and its options on the program's command line.
CLI::App* AddPropertiesCommand(CLI::App* pApp, std::string* pModule,
                               std::string* pFormat);

// Loads the module at strModule, asks it for its properties and writes them
// to out as one JSON object ("json") or as a table ("text"). Returns the
// exit code.
int PropertiesCommand(const std::string& strModule,
                      const std::string& strFormat, std::ostream& out);

#endif  // TAVRINK_HOST_COMMANDS_PROPERTIES_COMMAND_H_
