/*
 * Declares shared options on a command's CLI::App, each bound to a string, list or ReportOptions
 * field the caller owns. CLI11 keeps a reference and fills the target while parsing, so the
 * targets must outlive the parse. GivenOptions works the other way round and reads the App once
 * parsing is done.
 */
#include "host/commands/command_options.h"

#include <CLI/CLI.hpp>

void AddModuleOption(CLI::App* pApp, std::string* pModule) {
  // capture_default_str takes the text *pModule holds at this call, so the caller sets the default
  // before declaring the option.
  pApp->add_option("--module", *pModule, "Module to load")
      ->type_name("PATH")
      ->capture_default_str();
}

void AddFormatOption(CLI::App* pApp, std::string* pFormat, const char* pHelp) {
  pApp->add_option("--format", *pFormat, pHelp)
      ->check(CLI::IsMember({"json", "text"}))
      ->capture_default_str();
}

CLI::Option* AddFileOption(CLI::App* pApp, const char* pName,
                           std::string* pPath, const char* pHelp) {
  return pApp->add_option(pName, *pPath, pHelp)->type_name("FILE");
}

CLI::Option* AddDayOption(CLI::App* pApp, const char* pName, std::string* pDay,
                          const char* pHelp) {
  return pApp->add_option(pName, *pDay, pHelp)->type_name("YYYYMMDD");
}

CLI::Option* AddMaxChangeOption(CLI::App* pApp,
                                std::vector<std::string>* pLimits,
                                const char* pHelp) {
  // Each use appends one string: --max-change 5 --max-change member:added=2 leaves two entries.
  // pHelp becomes a std::string first because two char pointers cannot be added.
  return pApp
      ->add_option("--max-change", *pLimits,
                   std::string(pHelp) +
                       "; LIST (member, investor, trader) and KIND (added, "
                       "removed, changed) narrow a limit, the most specific "
                       "wins; may be repeated")
      ->type_name("[LIST:][KIND=]PCT");
}

void AddOutputOption(CLI::App* pApp, ReportOptions* pReport) {
  AddFileOption(pApp, "--output", &pReport->strOutput,
                "Write the report to FILE instead of standard output");
}

void AddPageOptions(CLI::App* pApp, ReportOptions* pReport, const char* pRows) {
  pApp->add_option("--html", pReport->strHtml,
                   "Also write the report as a page for a browser to FILE")
      ->type_name("FILE");
  pApp->add_option("--html-rows", pReport->nHtmlRows,
                   std::string("Page: list at most N ") + pRows +
                       " in a list, 0 for every one (all are counted, and in "
                       "the JSON report)")
      ->type_name("N")
      ->capture_default_str();
}

void AddAllFlag(CLI::App* pApp, ReportOptions* pReport, const char* pGroupRow) {
  pApp->add_flag("--all", pReport->bAll,
                 std::string("Text: show every ") + pGroupRow +
                     ", not the first " + std::to_string(kTextShown));
}

std::set<std::string> GivenOptions(const CLI::App& app) {
  std::set<std::string> setGiven;
  // An option left at its default has count 0, so a default is not mistaken for a given value.
  for (const CLI::Option* pOption : app.get_options())
    if (pOption->count() > 0) setGiven.insert(pOption->get_name());
  return setGiven;
}
