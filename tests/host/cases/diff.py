"""The cases of `tavrink-host diff`: day pairs of fixtures (the base day
against each of the others) with the changes each must give in order, and
the exit code (10: a list changed past --max-change)."""

from .case import EXAMPLE_CONFIG, Built, Case, fixture
from .days import CONFIG, MADE_DAYS, TRADERS, Day, open_last_lines, remove

BASE = fixture("diff", "base", CONFIG)
TOO_LARGE = 10


def day_pair(name, against, rc, changes, args=(), **checks):
    """The base day against another, --format json: its changes and
    duplicates in order, (list, key, change, field)."""
    return Case("diff_" + name,
                ["diff", "--config", BASE, "--against",
                 fixture("diff", against, CONFIG), "--format", "json", *args],
                rc=rc, changes=changes, **checks)


# One configuration, the two days by their date templates: every kind of
# change at once.
DATED = ["diff", "--config", fixture("diff", "dated", CONFIG), "--date",
         "20201104", "--against-date", "20201105"]

CASES = [
    day_pair("identical", "base", 0, [],
             stdout_has=['"verdict":"pass","max_change":null,"lists":'
                         '{"member":{"before":3,"after":3,"added":0,'
                         '"removed":0,"changed":0,"change_pct":0.0,'
                         '"duplicates":0}']),
    day_pair("added", "added", 0,
             [("investor", "A000000105", "added", None),
              ("trader", "T1000104", "added", None)],
             stdout_has=['"record":{"agency_no":"100003","trader_id":'
                         '"T1000104","trader_name":"赵磊"}',
                         '"investor":{"before":4,"after":5,"added":1,'
                         '"removed":0,"changed":0,"change_pct":25.0']),
    day_pair("removed", "removed", 0,
             [("member", "100003", "removed", None),
              ("investor", "A000000102", "removed", None)],
             stdout_has=['"record":{"agency_no":"100003","agency_name":'
                         '"远山基金管理有限公司","short_name":"远山基金"}']),
    day_pair("changed", "changed", 0,
             [("member", "100002", "changed", "short_name"),
              ("investor", "A000000101", "changed", "bond_investor_name"),
              ("trader", "T1000102", "changed", "agency_no"),
              ("trader", "T1000102", "changed", "trader_name")],
             stdout_has=['"field":"short_name","before":"青石证券",'
                         '"after":"青石"',
                         '"trader":{"before":3,"after":3,"added":0,'
                         '"removed":0,"changed":1,"change_pct":33.33']),
    # The key's first occurrence meets the day before's; the second is added.
    day_pair("duplicate", "duplicate", 0,
             [("investor", "A000000101", "duplicate", None),
              ("investor", "A000000101", "added", None)],
             stdout_has=['{"type":"duplicate","list":"investor","key":'
                         '"A000000101","before":1,"after":2}',
                         '"occurrence":2', '"duplicates":1']),
    # Two traders of three gone: 66.67%, past 50 but within 70.
    day_pair("shrink", "shrink", TOO_LARGE,
             [("trader", "T1000102", "removed", None),
              ("trader", "T1000103", "removed", None)],
             args=["--max-change", "50"],
             stdout_has=['"verdict":"fail","max_change":50.0',
                         "trader: 2 records added, removed or changed "
                         "(66.67% of 3), more than --max-change 50%",
                         "trader: shrank from 3 to 1 records (66.67%)"]),
    day_pair("shrink_within", "shrink", 0,
             [("trader", "T1000102", "removed", None),
              ("trader", "T1000103", "removed", None)],
             args=["--max-change", "70"],
             stdout_has=['"verdict":"pass","max_change":70.0']),

    Case("diff_dated", DATED + ["--format", "json"],
         changes=[("member", "100002", "changed", "agency_name"),
                  ("member", "100004", "added", None),
                  ("investor", "A000000101", "duplicate", None),
                  ("investor", "A000000101", "added", None),
                  ("investor", "A000000104", "changed", "bond_investor_type"),
                  ("investor", "A000000102", "removed", None),
                  ("trader", "T1000104", "added", None)],
         stdout_has=['"date":"20201104","paths":{"member":',
                     'bondmbrinfo20201104.xml","investor":',
                     '"date":"20201105","paths":{"member":',
                     'bondtraderinfo20201105.tsv"}}']),
    # In text, columns aligned.
    Case("diff_text", DATED, aligned="diff",
         stdout_has=["  investor  4       4      1      1        1        "
                     "75.00%  1",
                     "changed: member (1 record, 1 field)",
                     '  A000000101        01                  '
                     '松溪银行<自营>&"二"  100001     2',
                     "verdict: pass (no --max-change given)"]),
    Case("diff_needs_second_day", ["diff", "--config", BASE], rc=2,
         stderr_has=["--against FILE or --against-date"]),
    Case("diff_missing_config",
         ["diff", "--config", BASE, "--against",
          fixture("diff", "no_such.ini")],
         rc=3, stderr_has=["cannot read the configuration file"]),
    # A day whose list did not load: diff says why, not only that it went.
    Case("diff_says_why_a_list_went",
         ["diff", "--config", EXAMPLE_CONFIG, "--against", CONFIG, "--date",
          "20201105"],
         windows=False, group=MADE_DAYS, day=Day(changes=(remove(TRADERS),)),
         stdout_has=["after: the trader list sent no record: its file did "
                     "not load: no such file"]),

    # A last line the module holds back a moment is no removed record: diff
    # waits for it as check does.
    Case("diff_waits_for_an_open_last_line",
         ["diff", "--config", EXAMPLE_CONFIG, "--against", CONFIG, "--date",
          "20201105", "--format", "json"],
         windows=False, group=MADE_DAYS, day=Day(changes=(open_last_lines,)),
         stdout_has=['"investor":{"before":36,"after":36,"added":0,'
                     '"removed":0,"changed":0',
                     '"trader":{"before":30,"after":30,"added":0,'
                     '"removed":0,"changed":0',
                     '"module_wait_ms":{"before":null,"after":']),

    # ---- The report page in a real browser (headless chromium, not on
    # Windows): the day pair with every kind of change, failing
    # --max-change.
    Case("diff_page",
         DATED + ["--max-change", "60", "--html", Built("diff.html")],
         rc=TOO_LARGE, windows=False, clean=Built("diff.html"),
         page=(Built("diff.html"), fixture("pages", "diff_dated.json"))),
    # A page that cannot be written fails the run as any output does.
    Case("diff_page_unwritable",
         DATED + ["--html", Built("no_such_folder/diff.html")], rc=7,
         stderr_has=["cannot open"]),
]
