#!/usr/bin/env python3
"""Runs a ctest test of the host program: one case of the tables in cases/
(a run of tavrink-host, each of its checks a test of its own), or each case
of a group in turn. Lists the tests for CMake.

    run_host.py --list [--windows]
    run_host.py --case NAME --host PROGRAM [--emulator=a|b] [--workdir DIR]
                [--target NAME=FILE ...] [--windows]

--windows: the program is the Windows build (the cases marked to run
there; a made day's configuration names its paths in GBK, code page 936).
--emulator: the command that runs it, its items split at "|" (ctest's
command line would split them at ";"). --workdir: the build folder, the
working folder of a case without a made day. --target: the file of a
library the cases name by target.
"""
import argparse
import contextlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

import cases
from cases.case import Built, InDay, Target
from cases.days import CONFIG, make_day

HERE = os.path.dirname(os.path.abspath(__file__))
# The summary line that closes a JSON report: its paths are the machine's.
SUMMARY_LINE = re.compile(rb'\{"type":"summary"[^\n]*\n\Z')
# No run of a case takes this long, not even under the emulator.
RUN_TIMEOUT = 120


def parse_options(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--list", action="store_true")
    parser.add_argument("--case")
    parser.add_argument("--host")
    parser.add_argument("--emulator", default="")
    parser.add_argument("--workdir", default=os.getcwd())
    parser.add_argument("--target", action="append", default=[],
                        metavar="NAME=FILE")
    parser.add_argument("--windows", action="store_true")
    options = parser.parse_args(argv)
    if not options.list and not (options.case and options.host):
        parser.error("give --list, or --case and --host")
    options.targets = dict(t.partition("=")[::2] for t in options.target)
    return options


class Run:
    """A case's run (and its second run, if any), made when its first check
    asks for it."""

    def __init__(self, case, options):
        self.case = case
        self.options = options
        self.done = False
        self.error = None

    def path(self, item, day=None):
        """The real path of a place a case names; any other item as it
        is."""
        if isinstance(item, Built):
            return os.path.join(self.options.workdir, item.name)
        if isinstance(item, InDay):
            return day.path(item.name)
        if isinstance(item, Target):
            return self.options.targets[item.name]
        return item

    def command(self, args, day=None):
        emulator = self.options.emulator.split("|")
        return ([item for item in emulator if item] +
                [os.path.abspath(self.options.host)] +
                [self.path(arg, day) for arg in args])

    def start(self, target, args, cwd):
        """A built helper started beside the runs, under the same
        emulator, its standard input and output piped."""
        emulator = self.options.emulator.split("|")
        return subprocess.Popen(
            [item for item in emulator if item] + [self.path(target)] + args,
            cwd=cwd, stdin=subprocess.PIPE, stdout=subprocess.PIPE)

    def execute(self, args, cwd, day=None):
        """Standard output, standard error (line ends as written on Linux;
        a Windows console stream adds CR) and the exit code."""
        command = self.command(args, day)
        print("tavrink-host " + " ".join(command[len(command) - len(args):]))
        done = subprocess.run(command, cwd=cwd,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              timeout=RUN_TIMEOUT, check=False)
        return (done.stdout.replace(b"\r\n", b"\n"),
                done.stderr.replace(b"\r\n", b"\n"), done.returncode)

    def result(self):
        """The run, made once: a run that could not be made (as one that
        timed out) is an error of each check."""
        if not self.done:
            try:
                self.make()
            except Exception as error:  # pylint: disable=broad-except
                self.error = error
            self.done = True
        if self.error:
            raise self.error
        return self

    def make(self):
        case = self.case
        if case.clean:
            clean = self.path(case.clean)
            shutil.rmtree(clean, ignore_errors=True)
            if os.path.isfile(clean):
                os.remove(clean)
        if case.day:
            encoding = "gbk" if self.options.windows else "utf-8"
            with tempfile.TemporaryDirectory() as temp:
                day = make_day(temp, case.day, encoding)
                before = files_of(day.root)
                with contextlib.ExitStack() as underway:
                    if case.day.arriving:
                        underway.enter_context(case.day.arriving.underway(day))
                    if case.day.locked:
                        underway.enter_context(
                            case.day.locked.underway(day, self.start))
                    self.out, self.err, self.rc = self.execute(
                        case.args, day.root, day)
                if case.writes_nothing or case.copy_checked:
                    self.look_at_repair(day, before)
        else:
            self.out, self.err, self.rc = self.execute(
                case.args, self.options.workdir)
        if case.then_args:
            self.then = self.execute(case.then_args, self.options.workdir)

    def look_at_repair(self, day, before):
        """What a repair left: the originals as they are now, what its
        folder holds, and the copy as check and run take it."""
        case = self.case
        self.changed = sorted(name for name, facts in before.items()
                              if files_of(day.root).get(name) != facts)
        out = os.path.join(day.root, case.args[case.args.index("--out") + 1])
        self.out_files = files_of(out) if os.path.isdir(out) else {}
        if not case.copy_checked:
            return
        copy = os.path.join(case.args[case.args.index("--out") + 1], CONFIG)
        self.copy_check = self.execute(
            ["check", "--config", copy, "--date", "20201105", "--settle", "0"],
            day.root)
        self.copy_originals = {name: before.get(name)
                               for name in case.copied_as_is}
        if case.copy_sends_as:
            self.copy_sent = sent_records(
                self.execute(["run", "--config", copy], day.root)[0])
            self.right_sent = sent_records(self.execute(
                ["run", "--config", self.path(case.copy_sends_as, day)],
                day.root)[0])


def files_of(folder):
    """Each file of a folder (not its subfolders' files): its bytes and
    its modification time, to 100 ns (the unit of a Windows file time)."""
    found = {}
    for name in os.listdir(folder):
        path = os.path.join(folder, name)
        if os.path.isfile(path):
            with open(path, "rb") as f:
                found[name] = (f.read(), os.stat(path).st_mtime_ns // 100)
    return found


def sent_records(out):
    """The records of a run's JSON lines, in order, as they are sent."""
    return [line for line in out.split(b"\n")
            if line.startswith(b'{"seq"')]


def function_runs(out):
    """The records' function numbers in order, as runs (number, count)."""
    runs = []
    for number in re.findall(rb'"function":([0-9]+)', out):
        if runs and runs[-1][0] == int(number):
            runs[-1][1] += 1
        else:
            runs.append([int(number), 1])
    return [tuple(run) for run in runs]


def report_lines(out):
    """The JSON lines of a report (every line that starts with "{")."""
    return [json.loads(line)
            for line in out.decode("utf-8", "replace").split("\n")
            if line.startswith("{")]


def of_type(out, types, keys):
    """The report's lines of these types, each as its values of keys (None
    for null or a key it lacks, the type for a key "change" it lacks: a
    duplicate of diff)."""
    return [tuple(line["type"] if key == "change" and key not in line else
                  line.get(key) for key in keys)
            for line in report_lines(out) if line.get("type") in types]


def findings_of(out, keys, folded=False):
    """check's findings, each as its values of keys: those of the report,
    or those folded under one of its file's findings (with the cause of
    that finding last)."""
    return [tuple(line.get(key) for key in keys) +
            ((line["folded_under"]["cause"],) if folded else ())
            for line in report_lines(out)
            if line.get("type") == "finding" and
            (line.get("folded_under") is not None) == folded]


def shown(items):
    return "\n    ".join(repr(item) for item in items) or "(none)"


class CaseCheck(unittest.TestCase):
    """A check of one case's run."""

    def __init__(self, method, run):
        super().__init__(method)
        self.run_ = run

    def __str__(self):
        return "%s: %s" % (self.run_.case.name, self._testMethodName)

    @property
    def case(self):
        return self.run_.case

    def setUp(self):
        self.r = self.run_.result()

    def fail_with_stderr(self, text):
        self.fail("%s\nstandard error was:\n%s" %
                  (text, self.r.err.decode("utf-8", "replace")))

    def golden(self, label, actual, golden):
        actual = SUMMARY_LINE.sub(b"", actual)
        with open(golden, "rb") as f:
            expected = f.read().replace(b"\r\n", b"\n")
        if actual != expected:
            kept = os.path.join(self.run_.options.workdir,
                                "actual_%s_%s" % (self.case.name, label))
            with open(kept, "wb") as f:
                f.write(actual)
            self.fail_with_stderr("%s differs from %s (got %s)" %
                                  (label, golden, kept))

    def test_exit_code(self):
        if self.r.rc != self.case.rc:
            findings = ["%s %s %s: %s" % (o["list"], o["severity"],
                                          o["cause"], o["detail"])
                        for o in report_lines(self.r.out)
                        if o.get("type") == "finding"]
            self.fail_with_stderr("exit code %d, expected %d\nfindings:\n"
                                  "    %s" % (self.r.rc, self.case.rc,
                                              shown(findings)))

    def test_texts(self):
        streams = (("stdout_has", "standard output", self.r.out, True),
                   ("stderr_has", "standard error", self.r.err, True),
                   ("stderr_lacks", "standard error", self.r.err, False))
        for check, stream, data, wanted in streams:
            for text in getattr(self.case, check):
                with self.subTest(check=check, text=text):
                    if (text.encode() in data) != wanted:
                        self.fail_with_stderr(
                            "%s %s: %s" %
                            (stream, "lacks" if wanted else "has", text))

    def test_stdout_golden(self):
        self.golden("stdout", self.r.out, self.case.stdout_golden)

    def test_file_golden(self):
        written, golden = self.case.file_golden
        written = self.run_.path(written)
        if not os.path.isfile(written):
            self.fail_with_stderr("the run wrote no " + written)
        with open(written, "rb") as f:
            self.golden("file", f.read(), golden)

    def test_functions(self):
        runs = function_runs(self.r.out)
        if runs != list(self.case.functions):
            self.fail_with_stderr(
                "function numbers in order, (number, count):\n    %s\n"
                "  expected:\n    %s" % (shown(runs),
                                         shown(self.case.functions)))

    def test_findings(self):
        found = findings_of(self.r.out,
                            ("list", "cause", "line", "key", "field"))
        if found != list(self.case.findings):
            self.fail_with_stderr("findings:\n    %s\n  expected:\n    %s" %
                                  (shown(found), shown(self.case.findings)))

    def test_folded(self):
        found = findings_of(self.r.out, ("list", "cause", "line"), folded=True)
        if found != list(self.case.folded):
            self.fail_with_stderr("folded findings:\n    %s\n  expected:"
                                  "\n    %s" %
                                  (shown(found), shown(self.case.folded)))

    def test_causes(self):
        found = findings_of(self.r.out, ("cause", "severity"))
        for cause, severity in self.case.causes.items():
            with self.subTest(cause=cause, severity=severity):
                have = found if severity else [(c, None) for (c, _) in found]
                self.assertIn((cause, severity), have,
                              "findings:\n    " + shown(found))

    def test_paths_in_day(self):
        lines = report_lines(self.r.out)
        summary = [o for o in lines if o.get("type") == "summary"]
        self.assertEqual(len(summary), 1, "summary lines")
        folder = self.case.day.folder
        for o in lines:
            if o.get("type") == "file" and o.get("resolved"):
                self.assertIn(folder, o["resolved"])
        self.assertIn(folder, summary[0]["config"])

    def test_changes(self):
        found = of_type(self.r.out, ("change", "duplicate"),
                        ("list", "key", "change", "field"))
        if found != list(self.case.changes):
            self.fail_with_stderr("changes:\n    %s\n  expected:\n    %s" %
                                  (shown(found), shown(self.case.changes)))

    def test_aligned(self):
        path = os.path.join(self.run_.options.workdir,
                            "aligned_%s.txt" % self.case.aligned)
        with open(path, "wb") as f:
            f.write(self.r.out)
        done = subprocess.run(
            [sys.executable, os.path.join(HERE, "columns.py"), path],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, check=False)
        if done.returncode != 0:
            self.fail("columns not aligned:\n" +
                      done.stdout.decode("utf-8", "replace"))

    def test_page(self):
        page, expected = self.case.page
        done = subprocess.run(
            [sys.executable, os.path.join(HERE, "report_page.py"),
             self.run_.path(page), expected],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120,
            check=False)
        if done.returncode != 0:
            self.fail("the page in a browser:\n" +
                      done.stdout.decode("utf-8", "replace"))

    def test_originals_unchanged(self):
        self.assertEqual(self.r.changed, [],
                         "files of the day changed by the run")

    def test_writes_nothing(self):
        self.assertEqual(sorted(self.r.out_files), [],
                         "files written to --out")

    def test_copy_checked(self):
        out, err, rc = self.r.copy_check
        self.assertEqual(rc, 0, "check of the copy:\n" +
                         out.decode("utf-8", "replace") +
                         err.decode("utf-8", "replace"))
        for name, text in self.case.copy_has:
            with self.subTest(name=name):
                self.assertIn(text, self.r.out_files[name][0])
        for name, original in self.r.copy_originals.items():
            with self.subTest(name=name):
                self.assertEqual(self.r.out_files[name], original,
                                 "the copy's bytes and time")
        if self.case.copy_sends_as:
            self.assertTrue(self.r.right_sent, "the day saved right sends")
            self.assertEqual(self.r.copy_sent, self.r.right_sent,
                             "the copy's records against the day saved "
                             "right's")

    def test_then(self):
        out, err, rc = self.r.then
        if rc != 0:
            self.fail("second run: exit code %d, expected 0: %s" %
                      (rc, err.decode("utf-8", "replace")))
        if self.case.then_stdout_golden:
            self.golden("then_stdout", out, self.case.then_stdout_golden)


# The checks of CaseCheck that a case makes: these always, each of the
# others only where the case gives its field.
ALWAYS = ("test_exit_code", "test_texts")
BY_FIELD = (("stdout_golden", "test_stdout_golden"),
            ("file_golden", "test_file_golden"),
            ("functions", "test_functions"), ("findings", "test_findings"),
            ("folded", "test_folded"),
            ("causes", "test_causes"), ("paths_in_day", "test_paths_in_day"),
            ("changes", "test_changes"), ("aligned", "test_aligned"),
            ("page", "test_page"), ("then_args", "test_then"),
            ("writes_nothing", "test_originals_unchanged"),
            ("copy_checked", "test_originals_unchanged"),
            ("writes_nothing", "test_writes_nothing"),
            ("copy_checked", "test_copy_checked"))


class CaseSuite(unittest.TestSuite):
    """The checks of a case, after its run (so that the run's command line
    is shown before them)."""

    def __init__(self, case, options):
        self.run_ = Run(case, options)
        names = list(ALWAYS)
        names += [name for field, name in BY_FIELD
                  if getattr(case, field) not in (None, False)]
        super().__init__(CaseCheck(name, self.run_)
                         for name in dict.fromkeys(names))

    def run(self, result, debug=False):
        try:
            self.run_.result()
        except Exception:  # pylint: disable=broad-except
            pass  # each check reports it
        return super().run(result, debug)


def main():
    options = parse_options(sys.argv[1:])
    tests = cases.tests(options.windows)
    if options.list:
        print("\n".join(tests))
        return 0
    if options.case not in tests:
        sys.exit("run_host.py: no test %s%s" %
                 (options.case, " on Windows" if options.windows else ""))
    suite = unittest.TestSuite()
    for case in tests[options.case]:
        suite.addTest(CaseSuite(case, options))
    result = unittest.TextTestRunner(stream=sys.stdout, verbosity=2).run(suite)
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
