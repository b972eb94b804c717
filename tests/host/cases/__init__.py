"""The host program's cases, one table per command: run.py (run, decode,
properties and the command line), check.py (check, with the days made from
the example day), diff.py, repair.py. A case is added as one row of its command's
table; CMake registers it as host.<name> when it next configures."""

from . import check, diff, repair, run
from .case import WINDOWS_ONLY

CASES = run.CASES + check.CASES + diff.CASES + repair.CASES


def tests(windows):
    """The ctest tests in the order of the tables, each with its cases: all
    of them but those of Windows only, or those that run on Windows."""
    found = {}
    for case in CASES:
        if (case.windows if windows else case.windows != WINDOWS_ONLY):
            found.setdefault(case.test, []).append(case)
    return found


def _names_once():
    names = [case.name for case in CASES]
    twice = sorted({name for name in names if names.count(name) > 1})
    groups = {case.group for case in CASES} & set(names)
    if twice or groups:
        raise ValueError("cases named twice, or as a group: " +
                         ", ".join(twice + sorted(groups)))


_names_once()
