// repair's part of the command line.
#include <CLI/CLI.hpp>

#include "host/commands/repair_command.h"

// The check options go straight into stCheck, which RepairCommand later hands to
// ReadCheckSettings. --out is required even with --dry-run.
CLI::App* AddRepairCommand(CLI::App* pApp, RepairOptions* pOptions) {
  CLI::App* pRepair = pApp->add_subcommand(
      "repair",
      "Write a copy of the day whose files the module reads right, mending "
      "only what needs no guess, then check the copy");
  pRepair
      ->add_option("--out", pOptions->strOut,
                   "The copy's folder, new or empty: its configuration and "
                   "its three files")
      ->type_name("FOLDER")
      ->required();
  pRepair->add_flag("--dry-run", pOptions->bDryRun,
                    "List what would be done; write nothing");
  AddCheckOptions(pRepair, &pOptions->stCheck);
  return pRepair;
}

// Passes repair's own App on, since AddCheckOptions declared the check options there; --out and
// --dry-run get no further test after parsing.
int FinishRepairOptions(const CLI::App& repair, RepairOptions* pOptions) {
  return FinishCheckOptions(repair, &pOptions->stCheck);
}
