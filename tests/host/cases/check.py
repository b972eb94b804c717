"""The cases of `tavrink-host check`: small days of fixtures with the
findings each must give in order, the example day made to go wrong in each
way an operator's files do with the verdict the defaults must give, and
check's options and messages. Every cause has a day that shows it."""

import codecs
import time

from .case import ANY, EXAMPLE_CONFIG, Built, Case, InDay, Target, fixture
from .days import (CONFIG, INVESTORS, MADE_DAYS, MEMBERS, TRADERS, Arrival,
                   Day, absolute_paths, aged, cut_inside, drop_field, empty,
                   fields_separated_by, gzipped, keep_lines, line_ends,
                   make_folder, member_file_named, open_last_lines, prepend,
                   prepend_bom, recode, remove, repeat_first_line, replace,
                   write)

PASS, FAIL = 0, 9
DATE = "20201105"
TODAY = time.strftime("%Y%m%d")


def day_of(name):
    """The configuration of a small day under tests/fixtures/host/check/."""
    return fixture("check", name, CONFIG)


def fixture_day(name, rc, findings, **checks):
    """A small day of fixtures, checked with --format json: its findings
    in order, (list, cause, line, key, field)."""
    return Case("check_" + name,
                ["check", "--config", day_of(name), "--date", DATE,
                 "--format", "json"],
                rc=rc, findings=findings, **checks)


def check_in_day(args, config=CONFIG):
    """check of a made day with --format json and the case's arguments,
    for the day of the example unless they give a --date. The
    configuration named relative to the day's folder, as an operator in it
    writes it, unless config names it otherwise."""
    date = [] if "--date" in args else ["--date", DATE]
    return ["check", "--config", config, "--format", "json", *args, *date]


def made_day(name, *changes, args=(), rc=PASS, causes=None, folder="day",
             config=CONFIG, windows=False):
    """The example day changed so, with the defaults and args: its exit
    code, the causes that must be among its findings, and every path shown
    in the day's folder."""
    return Case(name, check_in_day(list(args), config), rc=rc,
                windows=windows, group=MADE_DAYS,
                day=Day(changes=changes, folder=folder), causes=causes,
                paths_in_day=True)


def told(name, *changes, args, rc, stdout_has=(), stderr_has=()):
    """What the operator reads of a made day: each message says what to
    do."""
    return Case(name, args, rc=rc, windows=False, group=MADE_DAYS,
                day=Day(changes=changes), stdout_has=stdout_has,
                stderr_has=stderr_has)


def settling(name, arriving, args, rc, stdout_has, windows=False):
    """--settle: a morning job started while a file is still arriving."""
    return Case(name, check_in_day(args), rc=rc, windows=windows,
                group=MADE_DAYS, day=Day(arriving=arriving),
                stdout_has=stdout_has)


# The name of the example's first member, and one longer than the field.
FIRST_NAME = "<MemberName>松溪银行股份有限公司</MemberName>".encode()
LONG_NAME = ("<MemberName>" + "嘉禾商业银行股份有限公司" * 12 +
             "</MemberName>").encode()
LONG_MEMBER_NAME = replace(MEMBERS, FIRST_NAME, LONG_NAME)
ROSTER_IN_UTF8 = recode(INVESTORS, "gbk", "utf-8")
AGAINST_EXAMPLE = ["--against", EXAMPLE_CONFIG, "--max-change", "5"]
TOMORROW = member_file_named("bondmbrinfo20201106.xml",
                             "bondmbrinfoYYYYMMDD.xml")
MISBEHAVING = Target("module_that_misbehaves")


def policy_file(text):
    """A policy file gate.ini in the day's folder."""
    return lambda day: day.write("gate.ini", text.encode())


def appended(name, text):
    return lambda day: day.write(name, day.read(name) + text.encode("gbk"))


# A holiday's investor file is empty; accepted for investors alone.
HOLIDAY = ["--severity", "investor:empty_list=warning"]
# An error page delivered as the member file: no member in it.
ERROR_PAGE = lambda day: day.write(
    MEMBERS, b"<html><body><h1>404 Not Found</h1></body></html>\r\n")
# Two investors more than the day before: 2 of 36, 5.56%.
TWO_NEW_INVESTORS = appended(
    INVESTORS, "A000000901\t100001\t新开投资者甲\t01\r\n"
    "A000000902\t100001\t新开投资者乙\t01\r\n")
# Three investors renamed.
RENAMED_INVESTORS = replace(INVESTORS, b"\t01\r\n", "改\t01\r\n".encode("gbk"),
                            3)
# A standing gate: holidays' investors accepted, the day before named by a
# template (the example day's files have none: it is the same day).
GATE = """; the morning gate
[check]
fail_on = error
settle = 0
[severity]
investor:empty_list = warning
[max_change]
total = 5
investor:added = 10
[min]
member = 30
[day_before]
config = {before}
date = previous_weekday
holidays = 20201104
"""


def gate(before="tavrink.ini", members=30):
    return policy_file(GATE.format(before=before).replace(
        "member = 30", "member = %d" % members))
MEMBERS_DAY = day_of("members")

CASES = [
    # ---- Small days, every finding in order ------------------------------
    fixture_day("bad_xml", FAIL, [("member", "not_loaded", 3, None, None)],
                stdout_has=['"error":"end tag does not match its start tag",'
                            '"error_line":3,"error_column":94']),
    fixture_day("missing", FAIL,
                [("member", "not_loaded", None, None, None),
                 ("trader", "not_loaded", None, None, None)],
                stdout_has=['"detail":"no such file"',
                            '"detail":"a folder, not a file"']),
    fixture_day("deep", FAIL, [("member", "not_loaded", 3, None, None)],
                stdout_has=["elements nest deeper than 256 levels"]),
    fixture_day("empty_files", FAIL,
                [("member", "not_loaded", None, None, None),
                 ("investor", "empty_list", None, None, None),
                 ("trader", "empty_list", None, None, None)],
                stdout_has=['"encoding":"empty"']),
    fixture_day("disabled", FAIL,
                [("member", "not_loaded", None, None, None),
                 ("investor", "not_loaded", None, None, None),
                 ("trader", "not_loaded", None, None, None)],
                stdout_has=["the market is not enabled"]),
    fixture_day("misspelt_section", FAIL,
                [("member", "config_typo", None, None, None),
                 ("member", "config_typo", None, None, None),
                 ("member", "not_loaded", None, None, None),
                 ("investor", "not_loaded", None, None, None),
                 ("trader", "not_loaded", None, None, None)],
                stdout_has=["[QARN] is not a section the module reads "
                            "(did you mean [qarn]?)",
                            "[init-date] is not a section the module reads "
                            "(did you mean [init_date]?)"]),
    # --date resolves the member file's template: bondmbrinfo20201105.xml.
    fixture_day("held_back", FAIL, [("member", "held_back", None, None, None)],
                stdout_has=['bondmbrinfo20201105.xml","exists":true']),
    fixture_day("members", FAIL,
                [("member", "not_in_gbk", 5, "100002", "agency_name"),
                 ("member", "not_in_gbk", 5, "100002", "short_name"),
                 ("member", "no_id", 6, None, None),
                 ("member", "no_id", 7, None, None),
                 ("member", "duplicate_id", 8, "100001", None),
                 ("member", "cut", 9, "1000019", "agency_no"),
                 ("member", "same_agency_no", 9, "1000019", "agency_no"),
                 ("member", "cut", 10, "100003", "agency_name"),
                 ("member", "not_member_element", 11, "100004", None)],
                stdout_has=[
                    '"file_value":"松溪𠮷银行","sent_value":"松溪??银行"',
                    '"file_value":"嘉禾商业银行股份有限公司金融市场部债券交易'
                    '与托管结算业务中心原嘉禾市城市信用合作社联合社资金营运部"',
                    '"file_value":"1000019","sent_value":"100001",'
                    '"detail":"also sent for 100001 (line 4)"']),
    fixture_day("rosters", FAIL,
                [("investor", "header_line", 1, None, None),
                 ("investor", "cut", 3, "A0000002031234", "bond_investor_id"),
                 ("investor", "cut", 3, "A0000002031234",
                  "bond_investor_type"),
                 ("investor", "cut", 3, "A0000002031234", "agency_no"),
                 ("investor", "missing_field", 4, "A000000301", None),
                 ("investor", "extra_field", 5, "A000000401", None),
                 ("investor", "empty_record", 6, "     ", None),
                 ("investor", "empty_record", 7, "", None),
                 ("investor", "duplicate_id", 8, "A000000101", None),
                 ("investor", "invalid_gbk", 9, "A000000501",
                  "bond_investor_name"),
                 ("investor", "unknown_agency", 10, "A000000601",
                  "agency_no"),
                 ("trader", "wrong_encoding", None, None, None)],
                stdout_has=[
                    '"list":"trader","configured":"bondtraderinfo.tsv"',
                    '"encoding":"utf-8-bom"',
                    '"file_value":"A0000002031234","sent_value":"A000000203"',
                    "under it: 1 cut, 3 invalid_gbk (lines 1, 2)",
                    "under it: 3 cut, 1 unknown_agency (line 1)"]),

    # ---- The example day made to go wrong; W: also under the emulator ----
    made_day("example", windows=True),
    made_day("crlf_everywhere", line_ends(b"\r\n")),
    made_day("lf_only", line_ends(b"\n")),
    made_day("member_bom", prepend_bom(MEMBERS)),
    made_day("ini_bom", prepend_bom(CONFIG)),
    made_day("chinese_folder_relative", folder="日 报 文件", windows=True),
    # The INI names its files by absolute paths, --config names the INI so.
    made_day("chinese_folder_absolute", absolute_paths, folder="日 报 文件",
             config=InDay(CONFIG), windows=True),
    made_day("long_member_name", LONG_MEMBER_NAME, causes={"cut": "warning"}),
    made_day("character_without_gbk",
             replace(MEMBERS, FIRST_NAME,
                     "<MemberName>松溪𠮷银行</MemberName>".encode()),
             causes={"not_in_gbk": "warning"}),
    made_day("tomorrow_with_trading_date", *TOMORROW,
             args=["--date", "20201106", "--trading-date", "20201106"]),

    made_day("roster_utf8", ROSTER_IN_UTF8, rc=FAIL,
             causes={"wrong_encoding": "error"}, windows=True),
    made_day("roster_utf8_bom",
             recode(INVESTORS, "gbk", "utf-8", codecs.BOM_UTF8),
             rc=FAIL, causes={"wrong_encoding": "error"}, windows=True),
    made_day("roster_utf16", recode(TRADERS, "gbk", "utf-16"), rc=FAIL,
             causes={"wrong_encoding": ANY}),
    made_day("member_gbk", recode(MEMBERS, "utf-8", "gbk"), rc=FAIL,
             causes={"wrong_encoding": ANY}),
    made_day("member_utf16", recode(MEMBERS, "utf-8", "utf-16"), rc=FAIL,
             causes={"wrong_encoding": ANY}),
    made_day("column_dropped_in_the_middle", drop_field(INVESTORS, 1),
             rc=FAIL, causes={"field_count": ANY}),
    made_day("column_dropped_at_the_end", drop_field(INVESTORS, 3), rc=FAIL,
             causes={"field_count": ANY}),
    made_day("header_line",
             prepend(INVESTORS,
                     "投资者代码\t机构代码\t投资者名称\t类型\r\n".encode("gbk")),
             rc=FAIL, causes={"header_line": ANY}),
    made_day("roster_cut_mid_line", cut_inside(INVESTORS, 20, 4), rc=FAIL,
             causes={"cut_last_line": ANY}),
    made_day("roster_cut_mid_character", cut_inside(INVESTORS, 20, 3),
             rc=FAIL, causes={"cut_last_line": ANY}),
    made_day("duplicated_roster_id", repeat_first_line(TRADERS), rc=FAIL,
             causes={"duplicate_id": "error"}),
    made_day("misspelt_section",
             replace(CONFIG, b"[init_date]", b"[init-date]"), rc=FAIL,
             causes={"config_typo": ANY}, windows=True),
    made_day("misspelt_key",
             replace(CONFIG, b"bondtradeinfo =", b"bondtraderinfo ="),
             rc=FAIL, causes={"config_typo": ANY}, windows=True),
    made_day("member_file_of_the_wrong_day",
             *member_file_named("bondmbrinfo20201104.xml",
                                "bondmbrinfo20201104.xml"),
             rc=FAIL, causes={"held_back": ANY}),
    made_day("missing_file", remove(TRADERS), rc=FAIL,
             causes={"not_loaded": ANY}),
    made_day("folder_in_its_place", make_folder(TRADERS), rc=FAIL,
             causes={"not_loaded": ANY}),
    made_day("empty_file", empty(INVESTORS), rc=FAIL,
             causes={"empty_list": ANY}),

    # ---- What a file really is: one finding of the file, its records'
    # findings folded under it ---------------------------------------------
    made_day("roster_gzipped", gzipped(INVESTORS), rc=FAIL,
             causes={"wrong_format": "error"}, windows=True),
    made_day("roster_zipped",
             write(INVESTORS, b"PK\x03\x04\x14\x00\x00\x00" + b"\x00" * 40),
             rc=FAIL, causes={"wrong_format": "error"}),
    made_day("member_file_an_error_page",
             write(MEMBERS, b"<!DOCTYPE html>\n<html><head><title>404 Not "
                   b"Found</title></head>\n<body>Not Found</body></html>\n"),
             rc=FAIL, causes={"wrong_format": "error"}),
    made_day("roster_with_nul_bytes",
             replace(TRADERS, b"\t", b"\t\x00", 3), rc=FAIL,
             causes={"wrong_format": "error"}),
    made_day("roster_as_csv", fields_separated_by(INVESTORS, b","),
             rc=FAIL, causes={"wrong_format": "error"}),
    made_day("roster_cr_line_ends", replace(TRADERS, b"\n", b"\r", -1),
             rc=FAIL, causes={"wrong_format": "error"}),
    made_day("member_elements_in_lower_case",
             replace(MEMBERS, b"Member>", b"member>", -1), rc=FAIL,
             causes={"wrong_format": "error"}),
    made_day("member_id_in_another_case",
             replace(MEMBERS, b"MemberID>", b"MemberId>", 4), rc=FAIL,
             causes={"wrong_format": "error"}),
    made_day("one_file_for_two_lists",
             replace(CONFIG, b"bondtradeinfo = bondtraderinfo.tsv",
                     b"bondtradeinfo = bondinvestorinfo.tsv"),
             rc=FAIL, causes={"same_file": "error"}),

    # ---- Verdicts the back end's view decides -----------------------------
    made_day("member_trailer",
             replace(MEMBERS, b"</MemberInfo>",
                     b"  <Trailer><RecordCount>31</RecordCount></Trailer>\n"
                     b"</MemberInfo>"),
             causes={"ignored_element": "note"}),
    made_day("member_id_twice_other_name",
             replace(MEMBERS, b"</MemberInfo>",
                     b"  <Member>\n    <MemberID>100001</MemberID>\n"
                     b"    <MemberName>\xe5\x8f\xa6\xe4\xb8\x80\xe5\xae"
                     b"\xb6\xe9\x93\xb6\xe8\xa1\x8c</MemberName>\n"
                     b"  </Member>\n</MemberInfo>"),
             rc=FAIL, causes={"duplicate_id": "error"}),
    # The same member again, its names as the module would send them the
    # same (spaces around them trimmed): the back end loses nothing.
    made_day("member_id_twice_same_record",
             replace(MEMBERS, b"</MemberInfo>",
                     b"  <Member>\n    <MemberID> 100031 </MemberID>\n"
                     b"    <MemberName> A&amp;B \xe8\x81\x94\xe5\x90\x88"
                     b"\xe8\xb5\x84\xe6\x9c\xac\xe6\x9c\x89\xe9\x99"
                     b"\x90\xe5\x85\xac\xe5\x8f\xb8</MemberName>\n"
                     b"    <MemberShortName>A&amp;B\xe8\xb5\x84\xe6\x9c\xac"
                     b"</MemberShortName>\n  </Member>\n</MemberInfo>"),
             causes={"duplicate_id": "warning"}),
    made_day("other_markets_trading_date",
             replace(CONFIG, b"1 = 20201105", b"1 = 20201105\n2 = 20201104")),
    made_day("list_key_with_underscores",
             replace(CONFIG, b"bondinvestorinfo =", b"bond_investor_info ="),
             rc=FAIL, causes={"config_typo": "error"}, windows=True),
    # A folder named in GBK whose last character ends in the byte of a
    # backslash (運 is DF 5C).
    made_day("folder_ending_in_a_backslash_byte", folder="行情運",
             windows=True),
    made_day("folder_ending_in_a_backslash_byte_absolute", absolute_paths,
             folder="行情運", config=InDay(CONFIG), windows=True),

    made_day("cut_at_a_line_boundary_against", keep_lines(TRADERS, 15),
             args=AGAINST_EXAMPLE, rc=FAIL,
             causes={"change_too_large": ANY}),
    made_day("same_day_twice_against", args=AGAINST_EXAMPLE),
    # Checked the moment it is written: the module holds an open last line
    # a moment, and check waits for it.
    made_day("open_last_lines_just_written", open_last_lines, windows=True),
    made_day("stale_by_age_today", aged(30), args=["--date", TODAY],
             causes={"stale_file": "warning"}),
    made_day("stale_by_age_raised", aged(30),
             args=["--date", TODAY, "--severity", "stale_file=error"],
             rc=FAIL, causes={"stale_file": "error"}),
    # A file's age is judged only on today's day.
    made_day("old_files_of_another_day", aged(30),
             args=["--severity", "stale_file=error"]),
    made_day("stale_by_bytes_against", args=["--against", EXAMPLE_CONFIG],
             causes={"same_as_before": "warning",
                     "members_same_as_before": "note"}),
    # The same files, against themselves: lists that do not change.
    made_day("same_paths_against",
             args=["--against", CONFIG, "--severity", "same_as_before=error"]),
    made_day("long_name_cut_raised", LONG_MEMBER_NAME,
             args=["--severity", "cut=error"], rc=FAIL,
             causes={"cut": "error"}),
    made_day("roster_utf8_lowered", ROSTER_IN_UTF8,
             args=["--severity", "wrong_encoding=warning"],
             causes={"wrong_encoding": "warning"}),


    # ---- A policy an operator states ---------------------------------------
    made_day("holiday_investors_accepted", empty(INVESTORS), args=HOLIDAY,
             causes={"empty_list": "warning"}),
    # The error page is named for what it is, the members' error; the
    # investors' empty list stays the warning the rule made it.
    made_day("holiday_rule_leaves_members_alone", empty(INVESTORS),
             ERROR_PAGE, args=HOLIDAY, rc=FAIL,
             causes={"wrong_format": "error", "empty_list": "warning"}),
    made_day("new_investors_past_a_bare_limit", TWO_NEW_INVESTORS,
             args=AGAINST_EXAMPLE, rc=FAIL, causes={"change_too_large": ANY}),
    made_day("new_investors_within_their_own_limit", TWO_NEW_INVESTORS,
             args=AGAINST_EXAMPLE + ["--max-change", "investor:added=10"]),
    made_day("renamed_investors_past_the_changed_limit", RENAMED_INVESTORS,
             args=AGAINST_EXAMPLE + ["--max-change", "investor:changed=5"],
             rc=FAIL, causes={"change_too_large": "error"}),
    made_day("policy_file", gate(), empty(INVESTORS),
             args=["--policy", "gate.ini"], folder="日 报 文件",
             causes={"empty_list": "warning"}, windows=True),
    made_day("command_line_over_policy_file", gate(),
             empty(INVESTORS),
             args=["--policy", "gate.ini", "--severity",
                   "investor:empty_list=error"], rc=FAIL,
             causes={"empty_list": "error"}),
    made_day("policy_minimum", gate(members=100),
             args=["--policy", "gate.ini"], rc=FAIL),

    # ---- What the operator reads of a made day ---------------------------
    told("ini_utf16", recode(CONFIG, "utf-8", "utf-16"),
         args=["check", "--config", CONFIG], rc=3,
         stderr_has=["UTF-16: save it as UTF-8 or ANSI"]),
    told("tomorrow_held_back", *TOMORROW,
         args=["check", "--config", CONFIG, "--date", "20201106"], rc=FAIL,
         stdout_has=[
             'file\'s date "20201106" (from its name, resolved for '
             '20201106) is not the trading date "20201105" (from the '
             "configuration's [init_date] 1)",
             "trading date   20201105 (from the configuration's "
             "[init_date] 1)",
             "date check     on"]),
    told("folder_has_no_size", make_folder(TRADERS),
         args=["check", "--config", CONFIG, "--date", DATE], rc=FAIL,
         stdout_has=["(folder)", "1 error, 0 warnings, 0 notes"]),
    told("policy_shown",
         args=["check", "--config", CONFIG, "--date", DATE, "--severity",
               "cut=note", "--severity", "duplicate_id=error"], rc=PASS,
         stdout_has=["severities     duplicate_id=error, cut=note"]),
    told("unknown_level",
         args=["check", "--config", CONFIG, "--severity", "cut=loud"], rc=2,
         stderr_has=["--severity cut=loud: write [LIST:]CAUSE=error, "
                     "warning, note or ignore (LIST member, investor or "
                     "trader); the causes are config_typo, "]),
    told("unknown_cause",
         args=["check", "--config", CONFIG, "--severity", "long=note"], rc=2,
         stderr_has=["--severity long=note: write [LIST:]CAUSE="]),
    told("policy_in_force_shown", gate(before=EXAMPLE_CONFIG),
         TWO_NEW_INVESTORS,
         args=check_in_day(["--policy", "gate.ini", "--max-change",
                            "investor:added=1"]), rc=FAIL,
         stdout_has=[
             '{"name":"severity investor:empty_list","value":"warning",'
             '"from":"policy file"}',
             '{"name":"max_change investor:added","value":"1%",'
             '"from":"command line"}',
             # Thursday's day before, the Wednesday a holiday: Tuesday.
             '{"name":"day_before date","value":"20201103",'
             '"from":"policy file"}',
             "2 records added (5.56% of 36), more than --max-change "
             "investor:added=1%"]),
    told("renamed_investors_name_the_fields", RENAMED_INVESTORS,
         args=check_in_day(AGAINST_EXAMPLE[:-2] +
                           ["--max-change", "investor:changed=5"]), rc=FAIL,
         stdout_has=["3 records changed (8.33% of 36), more than "
                     "--max-change investor:changed=5%; fields changed "
                     "most: "]),
    told("policy_unknown_key", policy_file("[severity]\ncut = note\n"
                                           "[check]\nfail_onn = error\n"),
         args=["check", "--config", CONFIG, "--policy", "gate.ini"], rc=2,
         stderr_has=["gate.ini line 4: unknown key fail_onn in [check]"]),
    told("policy_unknown_section", policy_file("[severities]\ncut = note\n"),
         args=["check", "--config", CONFIG, "--policy", "gate.ini"], rc=2,
         stderr_has=["gate.ini line 1: unknown section [severities]"]),
    told("policy_limits_need_the_day_before",
         policy_file("[max_change]\ntotal = 5\n"),
         args=["check", "--config", CONFIG, "--policy", "gate.ini"], rc=2,
         stderr_has=["need the day before"]),
    told("ignored_counted",
         args=["check", "--config", CONFIG, "--format", "json",
               "--severity", "not_in_gbk=ignore"], rc=PASS,
         stdout_has=['"severity_policy":{"not_in_gbk":"ignore"}']),

    # ---- --settle: waiting for a file still being copied -----------------
    # With the defaults, started while a line arrives every quarter of a
    # second: never a pass on a part of the file; check waits and judges
    # the whole.
    settling("defaults_judge_the_finished_file",
             Arrival(TRADERS, seconds=8.0), ["--wait", "60"], rc=PASS,
             stdout_has=['"trader":{"in_file":30,"sent":30}',
                         '"settle":{"seconds":3.0,'], windows=True),
    settling("waits_for_a_file_being_copied", Arrival(TRADERS, seconds=1.0),
             ["--settle", "1", "--wait", "20"], rc=PASS,
             stdout_has=['"trader":{"in_file":30,"sent":30}']),
    settling("gives_up_at_the_deadline", Arrival(TRADERS, seconds=4.0),
             ["--settle", "2", "--wait", "1"], rc=FAIL,
             stdout_has=['"cause":"changed_during_check"',
                         "still changing after --wait 1 seconds"]),

    # ---- A pass that throws or never ends --------------------------------
    # An exception does not cross a MinGW DLL's boundary with a static
    # runtime, so not on Windows.
    *(Case("check_pass_" + how,
           ["check", "--module", MISBEHAVING, "--config",
            fixture("misbehave", how + ".ini"), "--format", "json"],
           rc=FAIL, windows=False, stdout_has=['"cause":"pass_not_ended"'])
      for how in ("throw", "throw_at_init", "never_ends")),
    Case("check_pass_throw_names_the_export",
         ["check", "--module", MISBEHAVING, "--config",
          fixture("misbehave", "throw.ini")],
         rc=FAIL, windows=False,
         stdout_has=["TimeCall threw: a record too long: the pass ended "
                     "there"]),

    # ---- Options ----------------------------------------------------------
    # --fail-on: warnings fail the day when asked; --min: too few records do.
    Case("check_fail_on_warning",
         ["check", "--config", MEMBERS_DAY, "--fail-on", "warning",
          "--format", "json"],
         rc=FAIL, stdout_has=['"verdict":"fail","fail_on":"warning"']),
    Case("check_min",
         ["check", "--config", MEMBERS_DAY, "--min", "member=6", "--min",
          "trader=2"],
         rc=FAIL, stdout_has=["member: 5 sent, fewer than --min 6"]),
    # A day with errors fails even with --fail-on never.
    Case("check_fail_on_never",
         ["check", "--config", day_of("empty_files"), "--fail-on", "never"],
         rc=FAIL, stdout_has=["verdict: FAIL"]),
    # The shipped example is a clean day.
    Case("check_example",
         ["check", "--config", EXAMPLE_CONFIG, "--fail-on", "warning"],
         stdout_has=["findings: 0 errors, 0 warnings, 0 notes",
                     "verdict: pass"]),
    # The text report as a terminal shows it: Chinese values in its tables,
    # every column lined up, and a long name cut to 40 columns with a mark
    # (the JSON report keeps it whole).
    Case("check_text_aligned", ["check", "--config", MEMBERS_DAY], rc=FAIL,
         aligned="members",
         stdout_has=["松溪??银行",
                     "  嘉禾商业银行股份有限公司金融市场部债...  "
                     "嘉禾商业银行股份有限公司金融市场部债...  84 bytes sent"]),
    Case("check_needs_config", ["check"], rc=2,
         stderr_has=["--config is required"]),
    Case("check_bad_date",
         ["check", "--config", EXAMPLE_CONFIG, "--date", "20210229"], rc=2,
         stderr_has=["--date 20210229 is not a day"]),

    # ---- The report page in a real browser (headless chromium, not on
    # Windows): a day of members with Chinese names, the change from the day
    # before and the policy in force, and the same day with one row of each
    # cause listed (the counts whole, a line for the rows not listed, the
    # filters keeping it with its cause).
    Case("check_page",
         ["check", "--config", MEMBERS_DAY, "--html", Built("check.html")],
         rc=FAIL, windows=False, clean=Built("check.html"),
         page=(Built("check.html"), fixture("pages", "check_members.json"))),
    Case("check_page_against",
         ["check", "--config", EXAMPLE_CONFIG, "--against", EXAMPLE_CONFIG,
          "--max-change", "5", "--severity", "cut=note", "--html",
          Built("check_against.html")],
         windows=False, clean=Built("check_against.html"),
         page=(Built("check_against.html"),
               fixture("pages", "check_against.json"))),
    Case("check_page_capped",
         ["check", "--config", MEMBERS_DAY, "--html-rows", "1", "--html",
          Built("check_capped.html")],
         rc=FAIL, windows=False, clean=Built("check_capped.html"),
         page=(Built("check_capped.html"),
               fixture("pages", "check_members_capped.json"))),
]
