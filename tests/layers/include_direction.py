"""The direction of every #include "..." in the module's layers and the host
program's folders, and the include guard of every header.

The link check of each layer sees only calls; a header-only reach (an inline
function, a constant, a class layout taken from a layer above) links fine
and is caught here. Run as: include_direction.py SOURCE_ROOT
"""

import os
import re
import sys
import unittest

# The module's layers, top down: a file may include its own folder and the
# layers below it, never one above or one beside it at the same height.
LAYERS = [
    ("plugin", "host"),
    ("coordinator",),
    ("member_feed", "roster_feed"),
    ("common",),
    ("host_link",),
    ("platform",),
]
HEIGHT = {folder: len(LAYERS) - i for i, row in enumerate(LAYERS) for folder in row}

# Besides the layers, the host program reads messages with the stand-in
# messaging library's decoder.
ALSO_ALLOWED = {"host": {"stand_ins"}}

# Within host/: what runs the module or reads files, and the cores of check,
# diff and repair, never include what formats reports or parses the command line.
REPORT_SIDE = {"output", "pages", "commands", "cli"}
NO_REPORT_SIDE = {"records", "day_files", "pass", "check", "diff", "repair"}

SOURCE_SUFFIXES = (".h", ".cc", ".c")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def reach(includer, included):
    """Why includer (a path from the root) may not include included, or None."""
    parts, target = includer.split("/"), included.split("/")
    folder = parts[0]
    if folder not in HEIGHT or len(target) < 2:
        return None
    into = target[0]
    if into == folder:
        if (folder == "host" and len(parts) > 2 and parts[1] in NO_REPORT_SIDE
                and len(target) > 2 and target[1] in REPORT_SIDE):
            return "host/%s/ includes host/%s/" % (parts[1], target[1])
        return None
    if into in ALSO_ALLOWED.get(folder, ()):
        return None
    if into not in HEIGHT:
        return "%s/ includes %s/, which is not a layer below it" % (folder, into)
    if HEIGHT[into] >= HEIGHT[folder]:
        where = "beside" if HEIGHT[into] == HEIGHT[folder] else "above"
        return "%s/ includes %s/, a layer %s it" % (folder, into, where)
    return None


def sources(root):
    for folder in sorted(HEIGHT):
        for base, dirs, files in os.walk(os.path.join(root, folder)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    path = os.path.join(base, name)
                    yield os.path.relpath(path, root).replace(os.sep, "/")


def reaches(root):
    """Every forbidden include of the tree: "file:line: reason" lines."""
    found = []
    for path in sources(root):
        with open(os.path.join(root, path), encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                match = INCLUDE.match(line)
                why = match and reach(path, match.group(1))
                if why:
                    found.append("%s:%d: %s (%s)" % (path, number, why, match.group(1)))
    return found


def guard_of(path):
    return "TAVRINK_" + re.sub(r"[/.]", "_", path).upper() + "_"


def wrong_guards(root, folders):
    """Headers whose #ifndef guard is not their path's: "file: guard" lines."""
    found = []
    for folder in folders:
        for base, dirs, files in os.walk(os.path.join(root, folder)):
            for name in sorted(files):
                if not name.endswith(".h"):
                    continue
                path = os.path.relpath(os.path.join(base, name), root).replace(os.sep, "/")
                with open(os.path.join(root, path), encoding="utf-8") as f:
                    match = re.search(r"^#ifndef\s+(\S+)", f.read(), re.M)
                guard = match.group(1) if match else "(none)"
                if guard != guard_of(path):
                    found.append("%s: %s, not %s" % (path, guard, guard_of(path)))
    return found


ROOT = None
HEADER_FOLDERS = sorted(HEIGHT) + ["stand_ins", "tests", "fuzz", "bench"]


class RuleTest(unittest.TestCase):
    """The rule itself, on cases of each kind: what it lets through and what
    it catches."""

    CASES = [
        # includer, included, caught
        ("common/feed_setup.cc", "host_link/log_channel.h", False),
        ("common/feed_setup.cc", "common/date_template.h", False),
        ("plugin/exports.cc", "coordinator/work_class.h", False),
        ("host/pass/module_pass.cc", "member_feed/held_back_line.h", False),
        ("host/records/record_view.cc", "stand_ins/korvex/decoder.h", False),
        ("host/commands/run_command.cc", "host/output/report_file.h", False),
        ("host/output/check_report.cc", "host/check/check_findings.h", False),
        ("common/date_template.h", "coordinator/work_class.h", True),
        ("platform/platform.h", "host_link/wire.h", True),
        ("member_feed/member_load.cc", "roster_feed/roster_lines.h", True),
        ("roster_feed/roster_load.cc", "member_feed/deal_xyhg.h", True),
        ("coordinator/work_class.cc", "plugin/work_class_instance.h", True),
        ("plugin/exports.cc", "host/pass/host_module.h", True),
        ("host/pass/host_module.cc", "plugin/properties.h", True),
        ("member_feed/member_send.cc", "stand_ins/korvex/decoder.h", True),
        ("host_link/log_channel.cc", "tests/support/fake_host.h", True),
        ("host/pass/day_pass.cc", "host/output/report_file.h", True),
        ("host/day_files/day_paths.cc", "host/cli/command_line.h", True),
        ("host/records/list_facts.cc", "host/pages/html_page.h", True),
        ("host/check/check_compare.cc", "host/commands/check_command.h", True),
        ("host/diff/list_changes.cc", "host/output/text_table.h", True),
        ("host/repair/day_repair.cc", "host/pages/repair_page.h", True),
        ("host/output/repair_report.cc", "host/repair/repair_result.h", False),
    ]

    def test_cases(self):
        for includer, included, caught in self.CASES:
            with self.subTest(includer=includer, included=included):
                self.assertEqual(caught, reach(includer, included) is not None)

    def test_guard_follows_the_path(self):
        self.assertEqual("TAVRINK_HOST_LINK_HOST_API_H_", guard_of("host_link/host_api.h"))


class TreeTest(unittest.TestCase):
    def test_no_include_reaches_up(self):
        found = reaches(ROOT)
        self.assertEqual([], found, "\n" + "\n".join(found))

    def test_the_tree_has_sources_in_every_layer(self):
        seen = {path.split("/")[0] for path in sources(ROOT)}
        self.assertEqual(set(HEIGHT), seen)

    def test_include_guards_match_paths(self):
        found = wrong_guards(ROOT, HEADER_FOLDERS)
        self.assertEqual([], found, "\n" + "\n".join(found))


if __name__ == "__main__":
    ROOT = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else os.getcwd()
    unittest.main()
