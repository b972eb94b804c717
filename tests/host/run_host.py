#!/usr/bin/env python3
"""Runs tavrink-host once and checks what it did: one case of the host.*
table in tests/host/CMakeLists.txt, each check a subtest of its own.

    run_host.py --host PROGRAM [--emulator=a|b] [--workdir DIR] --args=a|b|c
                [CHECK=VALUE ...]

Lists are given with "|" between items (ctest's command line would split
them at ";"). The checks:

  CLEAN=dir                 remove dir before the run
  EXPECT_RC=n               the exit code (default 0)
  STDOUT_GOLDEN=file        standard output is exactly the file's bytes, but
                            for a last JSON summary line (its paths are the
                            machine's), which STDOUT_CONTAINS can check
  STDOUT_CONTAINS=a|b       each text is in standard output
  STDERR_CONTAINS=a|b       each text is in standard error
  STDERR_LACKS=a|b          no text of these is in standard error
  FILE_GOLDEN=file|golden   a file the run wrote is exactly golden's bytes
  FUNCTIONS=112236*2|...    the records' function numbers, in order, as runs
                            of one number: number*count (given empty: no
                            record at all)
  FINDINGS=a|b              check --format json: its findings, in order, each
                            as list/cause/line/key/field ("-" for null;
                            given empty: none at all)
  CHANGES=a|b               diff --format json: its changes and duplicates,
                            in order, each as list/key/change/field
                            ("duplicate" for the change of a duplicate, "-"
                            for no field; given empty: none at all)
  ALIGNED=name              check/diff --format text: every table's columns
                            start at the same terminal column in each row
                            (display widths by columns.py)
  PAGE=page|expected        a report page the run wrote (--html) read in
                            headless chromium by report_page.py against
                            expected (its tables, charts, filters; no
                            console error, no request)
  THEN_ARGS=a|b             a second run after the first (e.g. decode of a
                            captured message), checked against
                            THEN_STDOUT_GOLDEN and THEN_EXPECT_RC
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
LIST_CHECKS = {
    "STDOUT_CONTAINS", "STDERR_CONTAINS", "STDERR_LACKS", "FILE_GOLDEN",
    "FUNCTIONS", "FINDINGS", "CHANGES", "PAGE", "THEN_ARGS"
}
KNOWN_CHECKS = LIST_CHECKS | {
    "CLEAN", "EXPECT_RC", "STDOUT_GOLDEN", "ALIGNED", "THEN_STDOUT_GOLDEN",
    "THEN_EXPECT_RC"
}
# The summary line that closes a JSON report: its paths are the machine's.
SUMMARY_LINE = re.compile(rb'\{"type":"summary"[^\n]*\n\Z')


def items(text):
    """A "|" list; the empty text is the empty list."""
    return text.split("|") if text else []


def parse_options(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--host", required=True)
    parser.add_argument("--emulator", default="")
    parser.add_argument("--workdir", default=os.getcwd())
    parser.add_argument("--args", default="")
    parser.add_argument("checks", nargs="*", metavar="CHECK=VALUE")
    options = parser.parse_args(argv)
    checks = {}
    for check in options.checks:
        key, sep, value = check.partition("=")
        if not sep or key not in KNOWN_CHECKS:
            parser.error("not a check: " + check)
        checks[key] = items(value) if key in LIST_CHECKS else value
    return options, checks


def run_host(options, args):
    """Standard output, standard error (line ends as written on Linux; a
    Windows console stream adds CR) and the exit code. Empty items of the
    command line are left out (a case's list may end in "|")."""
    command = items(options.emulator) + [options.host] + args
    done = subprocess.run([arg for arg in command if arg],
                          cwd=options.workdir,
                          stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE,
                          check=False)
    return (done.stdout.replace(b"\r\n", b"\n"),
            done.stderr.replace(b"\r\n", b"\n"), done.returncode)


def function_runs(out):
    """The records' function numbers in order, as runs number*count."""
    runs = []
    for number in re.findall(rb'"function":([0-9]+)', out):
        number = number.decode()
        if runs and runs[-1][0] == number:
            runs[-1][1] += 1
        else:
            runs.append([number, 1])
    return ["%s*%d" % (number, count) for number, count in runs]


def json_items(out, types, keys):
    """The JSON lines of out whose "type" is one of types, each as its values
    of keys joined by "/": "-" for null or a key it lacks, the "type" for a
    key "change" it lacks (a duplicate of diff)."""
    found = []
    for line in out.decode("utf-8", "replace").split("\n"):
        if not line.startswith('{"type":'):
            continue
        record = json.loads(line)
        if record.get("type") not in types:
            continue
        parts = []
        for key in keys:
            if key not in record and key == "change":
                parts.append(record["type"])
            elif record.get(key) is None:
                parts.append("-")
            else:
                parts.append(str(record[key]))
        found.append("/".join(parts))
    return found


class HostRun(unittest.TestCase):
    """One run of the program (and its second run, if any) and its checks."""

    options = None
    checks = None

    @classmethod
    def setUpClass(cls):
        clean = cls.checks.get("CLEAN")
        if clean:
            shutil.rmtree(clean, ignore_errors=True)
            if os.path.isfile(clean):
                os.remove(clean)
        cls.out, cls.err, cls.rc = run_host(cls.options,
                                            items(cls.options.args))

    def fail_with_stderr(self, text):
        self.fail("%s\nstandard error was:\n%s" %
                  (text, self.err.decode("utf-8", "replace")))

    def golden(self, label, actual, golden):
        actual = SUMMARY_LINE.sub(b"", actual)
        with open(golden, "rb") as f:
            expected = f.read().replace(b"\r\n", b"\n")
        if actual != expected:
            kept = os.path.join(self.options.workdir, "actual_" + label)
            with open(kept, "wb") as f:
                f.write(actual)
            self.fail_with_stderr("%s differs from %s (got %s)" %
                                  (label, golden, kept))

    def test_exit_code(self):
        expected = int(self.checks.get("EXPECT_RC", "0"))
        if self.rc != expected:
            self.fail_with_stderr("exit code %d, expected %d" %
                                  (self.rc, expected))

    def test_stdout_golden(self):
        self.golden("stdout", self.out, self.checks["STDOUT_GOLDEN"])

    def test_file_golden(self):
        written, golden = self.checks["FILE_GOLDEN"]
        if not os.path.isfile(written):
            self.fail_with_stderr("the run wrote no " + written)
        with open(written, "rb") as f:
            self.golden("file", f.read(), golden)

    def test_texts(self):
        streams = (("STDOUT_CONTAINS", "standard output", self.out, True),
                   ("STDERR_CONTAINS", "standard error", self.err, True),
                   ("STDERR_LACKS", "standard error", self.err, False))
        for check, stream, data, wanted in streams:
            for text in self.checks.get(check, []):
                with self.subTest(check=check, text=text):
                    if (text.encode() in data) != wanted:
                        self.fail_with_stderr(
                            "%s %s: %s" %
                            (stream, "lacks" if wanted else "has", text))

    def test_functions(self):
        runs = function_runs(self.out)
        if runs != self.checks["FUNCTIONS"]:
            self.fail_with_stderr(
                "function numbers in order: %s; expected %s" %
                ("|".join(runs), "|".join(self.checks["FUNCTIONS"])))

    def test_findings_and_changes(self):
        tables = (("FINDINGS", "findings", ("finding",),
                   ("list", "cause", "line", "key", "field")),
                  ("CHANGES", "changes", ("change", "duplicate"),
                   ("list", "key", "change", "field")))
        for check, label, types, keys in tables:
            if check not in self.checks:
                continue
            with self.subTest(check=check):
                found = json_items(self.out, types, keys)
                if found != self.checks[check]:
                    self.fail_with_stderr(
                        "%s:\n    %s\n  expected:\n    %s" %
                        (label, "\n    ".join(found),
                         "\n    ".join(self.checks[check])))

    def test_aligned(self):
        path = os.path.join(self.options.workdir,
                            "aligned_%s.txt" % self.checks["ALIGNED"])
        with open(path, "wb") as f:
            f.write(self.out)
        done = subprocess.run(
            [sys.executable, os.path.join(HERE, "columns.py"), path],
            stdout=subprocess.PIPE,
            stderr=subprocess.STDOUT,
            check=False)
        if done.returncode != 0:
            self.fail("columns not aligned:\n" +
                      done.stdout.decode("utf-8", "replace"))

    def test_page(self):
        page, expected = self.checks["PAGE"]
        done = subprocess.run(
            [sys.executable,
             os.path.join(HERE, "report_page.py"), page, expected],
            stdout=subprocess.PIPE,
            stderr=subprocess.STDOUT,
            timeout=120,
            check=False)
        if done.returncode != 0:
            self.fail("the page in a browser:\n" +
                      done.stdout.decode("utf-8", "replace"))

    def test_then(self):
        out, err, rc = run_host(self.options, self.checks["THEN_ARGS"])
        expected = int(self.checks.get("THEN_EXPECT_RC", "0"))
        if rc != expected:
            self.fail("second run: exit code %d, expected %d: %s" %
                      (rc, expected, err.decode("utf-8", "replace")))
        if "THEN_STDOUT_GOLDEN" in self.checks:
            self.golden("then_stdout", out, self.checks["THEN_STDOUT_GOLDEN"])


# The tests of HostRun that a case runs: each of these only with its check.
TESTS_BY_CHECK = (("STDOUT_GOLDEN", "test_stdout_golden"),
                  ("FILE_GOLDEN", "test_file_golden"),
                  ("FUNCTIONS", "test_functions"), ("ALIGNED", "test_aligned"),
                  ("PAGE", "test_page"), ("THEN_ARGS", "test_then"))


def main():
    HostRun.options, HostRun.checks = parse_options(sys.argv[1:])
    print("tavrink-host " + " ".join(items(HostRun.options.args)))
    names = ["test_exit_code", "test_texts", "test_findings_and_changes"]
    names += [name for check, name in TESTS_BY_CHECK if check in HostRun.checks]
    suite = unittest.TestSuite(HostRun(name) for name in names)
    result = unittest.TextTestRunner(stream=sys.stdout, verbosity=2).run(suite)
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
