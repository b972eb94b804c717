#!/usr/bin/env python3
"""The operator's package as an operator gets it: the built zip unpacked
into an empty folder and tavrink-host.exe run from there under Wine, away
from the build tree. Its example runs without --config and checks clean,
the README's commands on the example run in cmd, and every page it holds
links only to files it holds.

    package_test.py --zip PACKAGE.zip --wine-run scripts/wine-run.sh \
        --golden tests/fixtures/host/example_pass.jsonl
"""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import urllib.parse
import zipfile

ARGS = None

# A link target with a scheme (https:, mailto:) leads out of the package.
SCHEME = re.compile(r"^[A-Za-z][A-Za-z0-9+.-]*:")
INLINE_LINK = re.compile(r"!?\[(?:[^\]\\]|\\.)*\]\(\s*<?([^)\s>]+)>?(?:\s+\"[^\"]*\")?\s*\)")
REFERENCE_LINK = re.compile(r"^ {0,3}\[[^\]]+\]:\s*<?(\S+?)>?(?:\s|$)", re.M)
FENCE = re.compile(r"^ {0,3}(```|~~~).*?^ {0,3}\1[^\n]*$", re.M | re.S)
CODE_SPAN = re.compile(r"(`+)(?:(?!\1).)+?\1", re.S)


def link_targets(text):
    """The link and image targets of a Markdown page, code left out."""
    text = CODE_SPAN.sub("", FENCE.sub("", text))
    # An indented code block shows text, links included, as it stands.
    text = "\n".join(line for line in text.split("\n")
                     if not line.startswith(("    ", "\t")))
    return INLINE_LINK.findall(text) + REFERENCE_LINK.findall(text)


def run(argv, cwd):
    """One run of a Windows program under Wine: (exit code, stdout, stderr)."""
    done = subprocess.run([ARGS.wine_run] + argv, cwd=cwd,
                          stdin=subprocess.DEVNULL, capture_output=True,
                          timeout=300)
    return (done.returncode, done.stdout.decode("utf-8", "replace"),
            done.stderr.decode("utf-8", "replace"))


class Package(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="tavrink_package_")
        cls.unpacked = os.path.join(cls.work, "unpacked")
        os.mkdir(cls.unpacked)
        with zipfile.ZipFile(ARGS.zip) as archive:
            archive.extractall(cls.unpacked)
        tops = os.listdir(cls.unpacked)
        if len(tops) != 1:
            raise AssertionError("the zip holds %s, not one folder" % tops)
        cls.root = os.path.join(cls.unpacked, tops[0])
        cls.program = os.path.join(cls.root, "tavrink-host",
                                   "tavrink-host.exe")
        # Somewhere that holds nothing of the package or of the build.
        cls.elsewhere = os.path.join(cls.work, "elsewhere")
        os.mkdir(cls.elsewhere)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def test_run_without_config_runs_the_packaged_example(self):
        code, out, err = run([self.program, "run", "--format", "json"],
                             self.elsewhere)
        self.assertEqual(0, code, err)
        notes = [line for line in err.splitlines()
                 if "running the shipped example" in line]
        self.assertEqual(1, len(notes), err)
        # The example of this unpacked package, whatever drive letter Wine
        # gives its folder.
        shown = notes[0].split("example ", 1)[1].strip()
        shown = shown.replace("\\", "/").lower()
        expected = os.path.join(os.path.relpath(self.root, "/"), "examples",
                                "tavrink.ini").lower()
        self.assertTrue(shown.endswith(expected), "%s\n%s" % (shown, expected))
        with open(ARGS.golden, encoding="utf-8") as golden:
            expected_records = [json.loads(line) for line in golden if line.strip()]
        lines = [json.loads(line) for line in out.splitlines() if line.strip()]
        # The records as on every platform, then the run's summary, whose
        # paths are this package's.
        self.assertEqual(expected_records, lines[:-1])
        summary = lines[-1]
        self.assertEqual("summary", summary.get("type"), summary)
        for path in summary["paths"].values():
            self.assertTrue(path.replace("\\", "/").lower().startswith(
                shown[:-len("tavrink.ini")]), path)

    def test_readme_commands_on_the_example_run_in_cmd(self):
        # run and check of the example: the README's cmd lines that need
        # nothing beyond the package (the others name a day's folder of the
        # operator's machine), as an operator types them in its folder.
        with open(os.path.join(self.root, "README.md"), encoding="utf-8") as f:
            lines = [line.strip() for line in f
                     if line.startswith("    tavrink-host\\tavrink-host.exe")
                     and "D:\\" not in line]
        checks = [line for line in lines if " check " in line]
        self.assertEqual(1, len(checks), lines)
        for line in lines:
            code, out, err = run(["cmd.exe", "/c", line], self.root)
            # The example is a clean day: its check passes.
            self.assertEqual(0, code, "%s\n%s%s" % (line, out, err))
            if line in checks:
                self.assertIn("verdict: pass", out)

    def test_every_link_of_the_pages_leads_into_the_package(self):
        pages = []
        for folder, _, files in os.walk(self.root):
            pages += [os.path.join(folder, f) for f in files
                      if f.endswith(".md")]
        self.assertIn(os.path.join(self.root, "README.md"), pages)
        self.assertIn(os.path.join(self.root, "docs", "operator-guide.md"),
                      pages)
        broken = []
        linked = 0
        for page in pages:
            with open(page, encoding="utf-8") as f:
                targets = link_targets(f.read())
            for target in targets:
                if SCHEME.match(target) or target.startswith("#"):
                    continue
                linked += 1
                path = urllib.parse.unquote(target.split("#", 1)[0])
                resolved = os.path.normpath(
                    os.path.join(os.path.dirname(page), path))
                inside = os.path.commonpath([resolved, self.root]) == self.root
                if not inside or not os.path.exists(resolved):
                    broken.append("%s: %s" % (os.path.relpath(page, self.root),
                                              target))
        self.assertEqual([], broken)
        # The pages do link to each other and show images: a checker that
        # found no link would pass anything.
        self.assertGreater(linked, 10)

    def test_readme_speaks_of_the_package_only(self):
        with open(os.path.join(self.root, "README.md"), encoding="utf-8") as f:
            readme = f.read()
        # Commands of a source tree, which the package does not hold.
        foreign = [line for line in readme.splitlines()
                   if any(word in line for word in ("scripts/", "build/",
                                                    "cmake"))]
        self.assertEqual([], foreign)
        self.assertIn("tavrink-host\\tavrink-host.exe check", readme)


class LinkTargets(unittest.TestCase):
    """The link reader itself, on what the pages hold."""

    def test_cases(self):
        cases = [
            ("see [a](a.md) and ![b](images/b.png \"B\")", ["a.md", "images/b.png"]),
            ("[x](other.md#part)", ["other.md#part"]),
            ("`[not](a link)` and\n```\n[no](fence.md)\n```\n", []),
            ("    [indented](code.md)\n", []),
            ("[ref]: target.md\n", ["target.md"]),
        ]
        for text, expected in cases:
            self.assertEqual(expected, link_targets(text), text)


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--zip", required=True)
    parser.add_argument("--wine-run", required=True)
    parser.add_argument("--golden", required=True)
    ARGS, rest = parser.parse_known_args()
    # The runs change folders.
    for name in ("zip", "wine_run", "golden"):
        setattr(ARGS, name, os.path.abspath(getattr(ARGS, name)))
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
