// The options more than one command has, declared on a command's part of
// the command line: each as one adder, so that its name, value and check
// are written once. Flags whose meaning differs between commands
// (--against, --max-change) are each command's own.
#ifndef TAVRINK_HOST_COMMANDS_COMMAND_OPTIONS_H_
#define TAVRINK_HOST_COMMANDS_COMMAND_OPTIONS_H_

#include <set>
#include <string>
#include <vector>

#include "host/commands/report_run.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

// --module PATH, its default shown.
void AddModuleOption(CLI::App* pApp, std::string* pModule);
// --format json|text, its default shown; pHelp says what is written.
void AddFormatOption(CLI::App* pApp, std::string* pFormat, const char* pHelp);
// A FILE option: a configuration, the day before or after.
CLI::Option* AddFileOption(CLI::App* pApp, const char* pName,
                           std::string* pPath, const char* pHelp);
// --date-like YYYYMMDD options: the day is read by the command
// (ParseDayOption), which names a wrong one.
CLI::Option* AddDayOption(CLI::App* pApp, const char* pName, std::string* pDay,
                          const char* pHelp);
// --max-change [LIST:][KIND=]PCT, repeatable: the limits are read by the
// command (ChangeLimits::Set), which names a wrong one.
CLI::Option* AddMaxChangeOption(CLI::App* pApp,
                                std::vector<std::string>* pLimits,
                                const char* pHelp);

// A report's own options: --output FILE, and the page (--html FILE,
// --html-rows N) and --all; pRows names the rows of a group ("findings of
// each cause"), pGroupRow one row of a group in text ("finding of a
// cause").
void AddOutputOption(CLI::App* pApp, ReportOptions* pReport);
void AddPageOptions(CLI::App* pApp, ReportOptions* pReport, const char* pRows);
void AddAllFlag(CLI::App* pApp, ReportOptions* pReport, const char* pGroupRow);

// The names of the options given on the command line ("--wait", ...).
std::set<std::string> GivenOptions(const CLI::App& app);

#endif  // TAVRINK_HOST_COMMANDS_COMMAND_OPTIONS_H_
