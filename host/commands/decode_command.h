// tavrink-host decode: shows raw message buffers, as run --capture writes
// them (one file per message), as the records run would print.
#ifndef TAVRINK_HOST_COMMANDS_DECODE_COMMAND_H_
#define TAVRINK_HOST_COMMANDS_DECODE_COMMAND_H_

#include <ostream>
#include <string>
#include <vector>

namespace CLI {
class App;
}  // namespace CLI

// Declares decode, its files and its options on the program's command line.
CLI::App* AddDecodeCommand(CLI::App* pApp, std::vector<std::string>* pFiles,
                           std::string* pFormat);

// Decodes each file in turn (seq counts the files from 1) and writes its
// record to out. Returns EXIT_DONE, EXIT_IO when a file cannot be read, or
// else EXIT_UNDECODABLE when one is not a valid message; every file is
// tried.
int DecodeCommand(const std::vector<std::string>& vecFiles,
                  const std::string& strFormat, std::ostream& out);

#endif  // TAVRINK_HOST_COMMANDS_DECODE_COMMAND_H_
