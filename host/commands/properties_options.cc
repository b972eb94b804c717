// properties' and decode's parts of the command line.
#include <CLI/CLI.hpp>

#include "host/commands/command_options.h"
#include "host/commands/decode_command.h"
#include "host/commands/properties_command.h"

// *pModule and *pFormat must already hold their defaults: both adders capture them for the help
// text.
CLI::App* AddPropertiesCommand(CLI::App* pApp, std::string* pModule,
                               std::string* pFormat) {
  CLI::App* pProperties = pApp->add_subcommand(
      "properties", "Show what the module reports through GetNewProperty");
  AddModuleOption(pProperties, pModule);
  AddFormatOption(pProperties, pFormat, "JSON or text");
  return pProperties;
}

CLI::App* AddDecodeCommand(CLI::App* pApp, std::vector<std::string>* pFiles,
                           std::string* pFormat) {
  CLI::App* pDecode = pApp->add_subcommand(
      "decode", "Show raw messages (as written by run --capture)");
  // A name without dashes makes FILE positional. The vector takes several files, and required()
  // demands at least one, so a command line without files already fails in parsing.
  pDecode->add_option("FILE", *pFiles, "Message files")->required();
  AddFormatOption(pDecode, pFormat, "JSON lines or text");
  return pDecode;
}
