"""A case of the host program: one run of tavrink-host and what it must
show. The tables (run.py, check.py, diff.py) are lists of cases;
run_host.py runs them and lists them for CMake, which registers each as the
ctest test host.<name>.

Paths that exist only when the case runs are named by what holds them
(Built, InDay, Target); run_host.py puts the real path in their place."""

import dataclasses
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
FIXTURES = os.path.join(ROOT, "tests", "fixtures", "host")
EXAMPLES = os.path.join(ROOT, "examples")
EXAMPLE_CONFIG = os.path.join(EXAMPLES, "tavrink.ini")


def fixture(*parts):
    """A file under tests/fixtures/host/."""
    return os.path.join(FIXTURES, *parts)


@dataclasses.dataclass(frozen=True)
class Built:
    """A path in the tests' build folder, the working folder of a run."""
    name: str


@dataclasses.dataclass(frozen=True)
class InDay:
    """A path in the folder of the day made for the case."""
    name: str


@dataclasses.dataclass(frozen=True)
class Target:
    """The file of a library CMake builds for the tests, by target name."""
    name: str


def _function_numbers():
    """The lists' function numbers, as host_link/wire.h writes them."""
    with open(os.path.join(ROOT, "host_link", "wire.h"),
              encoding="utf-8") as f:
        found = dict(re.findall(r"\b([A-Z]+)_FUNCTION_NO = ([0-9]+)",
                                f.read()))
    return tuple(int(found[name]) for name in ("MEMBER", "INVESTOR", "TRADER"))


MEMBER, INVESTOR, TRADER = _function_numbers()

# A finding's cause at any severity (Case.causes).
ANY = None

# Case.windows of a case that only Windows can show.
WINDOWS_ONLY = "only"


@dataclasses.dataclass(frozen=True)
class Case:
    """One run of the program: its command line and every check of it. A
    check left at None (or empty) is not made."""

    name: str
    # The command line after the program's name.
    args: list
    # The exit code.
    rc: int = 0
    # Also in the Windows suite, the program under the emulator at code
    # page 936 (the W of a row); WINDOWS_ONLY: there alone.
    windows: object = True
    # Run with the other cases of the group, each a subtest of the one
    # ctest test host.<group>, in place of a test of its own.
    group: str = None
    # Run in a copy of the example day made so (days.Day), its folder the
    # working folder; else in the build folder.
    day: object = None
    # Removed before the run.
    clean: Built = None

    # Standard output is exactly the file's bytes, but for a last JSON
    # summary line (its paths are the machine's).
    stdout_golden: str = None
    # Texts that standard output holds; that standard error holds or lacks.
    stdout_has: tuple = ()
    stderr_has: tuple = ()
    stderr_lacks: tuple = ()
    # (a file the run wrote, the golden file it is exactly).
    file_golden: tuple = None
    # The records' function numbers in order, as runs (number, count); []
    # for no record at all.
    functions: list = None
    # check --format json: the findings in order, each (list, cause, line,
    # key, field), None where the report has null.
    findings: list = None
    # check --format json: the findings folded under a finding of their
    # file, in order, each (list, cause, line, the cause of the finding it
    # folds under).
    folded: list = None
    # check --format json: causes among the findings, each to its severity
    # (or ANY).
    causes: dict = None
    # check --format json: one summary, and every path it shows in the
    # day's folder, named in UTF-8 whatever the code page.
    paths_in_day: bool = False
    # diff --format json: the changes and duplicates in order, each (list,
    # key, change, field): "duplicate" for the change of a duplicate, None
    # for no field.
    changes: list = None
    # check/diff --format text: every table's columns start at the same
    # terminal column in each row (display widths by columns.py); the name
    # of the file the output is kept in.
    aligned: str = None
    # (a report page the run wrote, the expected JSON of report_page.py):
    # read in headless chromium, its tables, charts and filters, no console
    # error and no request.
    page: tuple = None
    # repair: the run leaves every file of its day as it was (bytes and
    # times), and the folder given as --out holds nothing (writes_nothing),
    # or a copy that check passes (copy_checked) whose run sends exactly
    # the records a run of copy_sends_as (a configuration: the same day
    # saved right) sends, when given, and whose files hold the texts of
    # copy_has, each (file name, bytes), and are byte for byte the
    # originals for the names of copied_as_is.
    writes_nothing: bool = False
    copy_checked: bool = False
    copy_sends_as: object = None
    copy_has: tuple = ()
    copied_as_is: tuple = ()
    # A second run after the first (a decode of a captured message), which
    # must end with 0 and print exactly then_stdout_golden.
    then_args: list = None
    then_stdout_golden: str = None

    @property
    def test(self):
        """The ctest test the case runs in, without "host."."""
        return self.group or self.name
