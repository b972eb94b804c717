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
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile

ARGS = None

# The repository's own link checker: README.md and docs/*.md of a folder,
# links and headings.
LINKS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "docs",
                     "links.py")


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
        for page in ("README.md", os.path.join("docs", "operator-guide.md"),
                     os.path.join("docs", "images", "check-page.png")):
            self.assertTrue(os.path.isfile(os.path.join(self.root, page)), page)
        done = subprocess.run([sys.executable, LINKS, self.root],
                              capture_output=True, text=True, timeout=60)
        self.assertEqual(0, done.returncode, done.stdout + done.stderr)

    def test_readme_speaks_of_the_package_only(self):
        with open(os.path.join(self.root, "README.md"), encoding="utf-8") as f:
            readme = f.read()
        # Commands of a source tree, which the package does not hold.
        foreign = [line for line in readme.splitlines()
                   if any(word in line for word in ("scripts/", "build/",
                                                    "cmake"))]
        self.assertEqual([], foreign)
        self.assertIn("tavrink-host\\tavrink-host.exe check", readme)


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
