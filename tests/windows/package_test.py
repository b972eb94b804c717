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

    def make_day(self, name, investors_as, members_as):
        """The package's example day in a folder of its own, its investor
        and member files saved in other encodings, as an export gets them
        wrong; with the bytes and times of each file."""
        day = os.path.join(self.work, name)
        os.mkdir(day)
        examples = os.path.join(self.root, "examples")
        for file in ("tavrink.ini", "bondmbrinfo.xml", "bondinvestorinfo.tsv",
                     "bondtraderinfo.tsv"):
            shutil.copy(os.path.join(examples, file), day)
        for file, source, target in (("bondinvestorinfo.tsv", "gbk",
                                      investors_as),
                                     ("bondmbrinfo.xml", "utf-8", members_as)):
            path = os.path.join(day, file)
            with open(path, "rb") as f:
                text = f.read().decode(source)
            with open(path, "wb") as f:
                f.write(text.replace('encoding="UTF-8"', 'encoding="%s"' %
                                     target.upper()).encode(target))
        return day, self.facts_of(day)

    @staticmethod
    def facts_of(folder):
        found = {}
        for name in os.listdir(folder):
            with open(os.path.join(folder, name), "rb") as f:
                found[name] = (f.read(), os.stat(os.path.join(folder, name))
                               .st_mtime_ns)
        return found

    def test_repair_mends_a_day_saved_in_the_wrong_encodings(self):
        day, before = self.make_day("wrong_encodings", "utf-8", "gbk")
        code, out, err = run([self.program, "repair", "--config",
                              "tavrink.ini", "--out", "..\\copy", "--date",
                              "20201105"], day)
        self.assertEqual(0, code, out + err)
        for text in ("converted UTF-8 to GBK", "converted GBK to UTF-8",
                     "verdict: pass"):
            self.assertIn(text, out)
        self.assertEqual(before, self.facts_of(day), "the originals changed")
        # The copy sends the records of the example, saved right.
        code, out, err = run([self.program, "run", "--config",
                              "..\\copy\\tavrink.ini", "--format", "json"],
                             day)
        self.assertEqual(0, code, err)
        with open(ARGS.golden, encoding="utf-8") as golden:
            expected = [json.loads(line) for line in golden if line.strip()]
        lines = [json.loads(line) for line in out.splitlines() if line.strip()]
        self.assertEqual(expected, lines[:-1])

    def test_repair_refuses_a_character_gbk_lacks(self):
        day, before = self.make_day("without_gbk", "utf-8", "utf-8")
        path = os.path.join(day, "bondinvestorinfo.tsv")
        with open(path, "rb") as f:
            data = f.read().replace("松溪银行".encode(), "松溪𠮷银行".encode(), 1)
        with open(path, "wb") as f:
            f.write(data)
        before = self.facts_of(day)
        code, out, err = run([self.program, "repair", "--config",
                              "tavrink.ini", "--out", "..\\refused", "--date",
                              "20201105"], day)
        self.assertEqual(11, code, out + err)
        self.assertIn("U+20BB7", out)
        self.assertFalse(os.path.exists(os.path.join(self.work, "refused")))
        self.assertEqual(before, self.facts_of(day), "the originals changed")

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
