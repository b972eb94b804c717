#!/usr/bin/env python3
"""The program's own table of days: each case makes one day from the
example day (examples/) in a temporary folder, changed as an operator's
files go wrong, runs `tavrink-host check` with the defaults (and the case's
own arguments) and checks the verdict and the findings that give it.

  check_days.py --host PROGRAM [--emulator RUNNER] [--only-windows]

With --emulator (tavrink-host.exe under Wine at code page 936) only the
cases marked W run, and the configuration's paths are written in GBK, as a
Windows host's INI file holds them.
"""

import argparse
import codecs
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLES = os.path.normpath(os.path.join(HERE, "..", "..", "examples"))
FILES = ("tavrink.ini", "bondmbrinfo.xml", "bondinvestorinfo.tsv",
         "bondtraderinfo.tsv")
ARGS = argparse.Namespace(host=None, emulator=None)


# ---- How a day goes wrong: each takes the day's folder -------------------

def path(day, name):
    return os.path.join(day, name)


def read(day, name):
    with open(path(day, name), "rb") as f:
        return f.read()


def write(day, name, data):
    with open(path(day, name), "wb") as f:
        f.write(data)


def recode(name, source, target, prefix=b""):
    def change(day):
        text = read(day, name).decode(source)
        write(day, name, prefix + text.encode(target))
    return change


def line_ends(ending):
    def change(day):
        for name in FILES:
            data = read(day, name).replace(b"\r\n", b"\n")
            write(day, name, data.replace(b"\n", ending))
    return change


def prepend(name, data):
    def change(day):
        write(day, name, data + read(day, name))
    return change


def split_lines(data):
    """The lines with their ends kept apart: [(text, end), ...]."""
    out = []
    for line in data.splitlines(keepends=True):
        text = line.rstrip(b"\r\n")
        out.append((text, line[len(text):]))
    return out


def drop_field(name, index):
    def change(day):
        out = b""
        for (text, end) in split_lines(read(day, name)):
            fields = text.split(b"\t")
            if len(fields) > index:
                del fields[index]
            out += b"\t".join(fields) + end
        write(day, name, out)
    return change


def cut_inside(name, line_no, marker_bytes):
    """Cuts the file inside line line_no (1-based), marker_bytes bytes into
    its third field: a copy that stopped mid-line."""
    def change(day):
        lines = split_lines(read(day, name))
        head = b"".join(text + end for (text, end) in lines[:line_no - 1])
        fields = lines[line_no - 1][0].split(b"\t")
        partial = b"\t".join(fields[:2]) + b"\t" + fields[2][:marker_bytes]
        write(day, name, head + partial)
    return change


def keep_lines(name, count):
    def change(day):
        lines = split_lines(read(day, name))
        write(day, name, b"".join(t + e for (t, e) in lines[:count]))
    return change


def replace(name, old, new, count=1):
    def change(day):
        write(day, name, read(day, name).replace(old, new, count))
    return change


def rename(old, new):
    def change(day):
        os.rename(path(day, old), path(day, new))
    return change


def make_folder(name):
    def change(day):
        os.remove(path(day, name))
        os.mkdir(path(day, name))
    return change


def empty(name):
    return lambda day: write(day, name, b"")


def absolute_paths(day):
    """The INI names its files by absolute paths (in the system's code page,
    as the module gets them)."""
    ini = read(day, "tavrink.ini").decode("utf-8")
    for name in FILES[1:]:
        ini = ini.replace("= " + name, "= " + os.path.join(day, name))
    write(day, "tavrink.ini", ini.encode(system_encoding()))


def open_last_lines(day):
    """The rosters end without a line end, as some exports write them."""
    for name in FILES[2:]:
        write(day, name, read(day, name).rstrip(b"\r\n"))


def age(hours):
    """Every file of the day left from an export hours ago."""
    def change(day):
        then = time.time() - hours * 3600
        for name in FILES[1:]:
            os.utime(path(day, name), (then, then))
    return change


def system_encoding():
    return "gbk" if ARGS.emulator else "utf-8"


LONG_NAME = "嘉禾商业银行股份有限公司" * 12
# A name of the first member (松溪银行股份有限公司) in the example file.
FIRST_NAME = "<MemberName>松溪银行股份有限公司</MemberName>".encode()


# ---- The table -------------------------------------------------------------
# name, W (also under Wine), folder name, changes, extra arguments, exit
# code, causes that must be among the findings (cause or cause:severity).

PASS, FAIL = 0, 9
TODAY = time.strftime("%Y%m%d")
# In a case's arguments: --config names the INI by its absolute path (else
# relative to the day's folder, the current folder of the run).
ABSOLUTE_CONFIG = "(absolute --config)"
DAYS = [
    ("example", True, "day", [], [], PASS, []),
    ("crlf_everywhere", False, "day", [line_ends(b"\r\n")], [], PASS, []),
    ("lf_only", False, "day", [line_ends(b"\n")], [], PASS, []),
    ("member_bom", False, "day",
     [prepend("bondmbrinfo.xml", codecs.BOM_UTF8)], [], PASS, []),
    ("ini_bom", False, "day", [prepend("tavrink.ini", codecs.BOM_UTF8)], [],
     PASS, []),
    ("chinese_folder_relative", True, "日 报 文件", [], [], PASS, []),
    ("chinese_folder_absolute", True, "日 报 文件", [absolute_paths],
     [ABSOLUTE_CONFIG], PASS, []),
    ("long_member_name", False, "day",
     [replace("bondmbrinfo.xml", FIRST_NAME,
              ("<MemberName>" + LONG_NAME + "</MemberName>").encode())],
     [], PASS, ["cut:warning"]),
    ("character_without_gbk", False, "day",
     [replace("bondmbrinfo.xml", FIRST_NAME,
              "<MemberName>松溪𠮷银行</MemberName>".encode())],
     [], PASS, ["not_in_gbk:warning"]),
    ("tomorrow_with_trading_date", False, "day",
     [rename("bondmbrinfo.xml", "bondmbrinfo20201106.xml"),
      replace("tavrink.ini", b"bondmbrinfo = bondmbrinfo.xml",
              b"bondmbrinfo = bondmbrinfoYYYYMMDD.xml"),
      replace("tavrink.ini", b"check_init_date = 0", b"check_init_date = 1")],
     ["--date", "20201106", "--trading-date", "20201106"], PASS, []),

    ("roster_utf8", True, "day",
     [recode("bondinvestorinfo.tsv", "gbk", "utf-8")], [], FAIL,
     ["wrong_encoding:error"]),
    ("roster_utf8_bom", True, "day",
     [recode("bondinvestorinfo.tsv", "gbk", "utf-8", codecs.BOM_UTF8)], [],
     FAIL, ["wrong_encoding:error"]),
    ("roster_utf16", False, "day",
     [recode("bondtraderinfo.tsv", "gbk", "utf-16")], [], FAIL,
     ["wrong_encoding"]),
    ("member_gbk", False, "day",
     [recode("bondmbrinfo.xml", "utf-8", "gbk")], [], FAIL,
     ["wrong_encoding"]),
    ("member_utf16", False, "day",
     [recode("bondmbrinfo.xml", "utf-8", "utf-16")], [], FAIL,
     ["wrong_encoding"]),
    ("column_dropped_in_the_middle", False, "day",
     [drop_field("bondinvestorinfo.tsv", 1)], [], FAIL, ["field_count"]),
    ("column_dropped_at_the_end", False, "day",
     [drop_field("bondinvestorinfo.tsv", 3)], [], FAIL, ["field_count"]),
    ("header_line", False, "day",
     [prepend("bondinvestorinfo.tsv",
              "投资者代码\t机构代码\t投资者名称\t类型\r\n".encode("gbk"))],
     [], FAIL, ["header_line"]),
    ("roster_cut_mid_line", False, "day",
     [cut_inside("bondinvestorinfo.tsv", 20, 4)], [], FAIL,
     ["cut_last_line"]),
    ("roster_cut_mid_character", False, "day",
     [cut_inside("bondinvestorinfo.tsv", 20, 3)], [], FAIL,
     ["cut_last_line"]),
    ("duplicated_roster_id", False, "day",
     [lambda d: write(d, "bondtraderinfo.tsv",
                      read(d, "bondtraderinfo.tsv") +
                      read(d, "bondtraderinfo.tsv").splitlines(True)[0])],
     [], FAIL, ["duplicate_id:error"]),
    ("misspelt_section", True, "day",
     [replace("tavrink.ini", b"[init_date]", b"[init-date]")], [], FAIL,
     ["config_typo"]),
    ("misspelt_key", True, "day",
     [replace("tavrink.ini", b"bondtradeinfo =", b"bondtraderinfo =")], [],
     FAIL, ["config_typo"]),
    ("member_file_of_the_wrong_day", False, "day",
     [rename("bondmbrinfo.xml", "bondmbrinfo20201104.xml"),
      replace("tavrink.ini", b"bondmbrinfo = bondmbrinfo.xml",
              b"bondmbrinfo = bondmbrinfo20201104.xml"),
      replace("tavrink.ini", b"check_init_date = 0", b"check_init_date = 1")],
     [], FAIL, ["held_back"]),
    ("missing_file", False, "day", [lambda d: os.remove(
        path(d, "bondtraderinfo.tsv"))], [], FAIL, ["not_loaded"]),
    ("folder_in_its_place", False, "day",
     [make_folder("bondtraderinfo.tsv")], [], FAIL, ["not_loaded"]),
    ("empty_file", False, "day", [empty("bondinvestorinfo.tsv")], [], FAIL,
     ["empty_list"]),

    ("cut_at_a_line_boundary_against", False, "day",
     [keep_lines("bondtraderinfo.tsv", 15)],
     ["--against", os.path.join(EXAMPLES, "tavrink.ini"), "--max-change",
      "5"], FAIL, ["change_too_large"]),
    ("same_day_twice_against", False, "day", [],
     ["--against", os.path.join(EXAMPLES, "tavrink.ini"), "--max-change",
      "5"], PASS, []),
    # Checked the moment it is written: the module holds an open last line
    # a moment, and check waits for it.
    ("open_last_lines_just_written", True, "day", [open_last_lines], [],
     PASS, []),
    ("stale_by_age_today", False, "day", [age(30)], ["--date", TODAY], PASS,
     ["stale_file:warning"]),
    ("stale_by_age_raised", False, "day", [age(30)],
     ["--date", TODAY, "--severity", "stale_file=error"], FAIL,
     ["stale_file:error"]),
    # The age is judged only on today's day.
    ("old_files_of_another_day", False, "day", [age(30)],
     ["--severity", "stale_file=error"], PASS, []),
    ("stale_by_bytes_against", False, "day", [],
     ["--against", os.path.join(EXAMPLES, "tavrink.ini")], PASS,
     ["same_as_before:warning", "members_same_as_before:note"]),
    # The same file, against itself, is a list that does not change.
    ("same_paths_against", False, "day", [],
     ["--against", "tavrink.ini", "--severity", "same_as_before=error"],
     PASS, []),
    ("long_name_cut_raised", False, "day",
     [replace("bondmbrinfo.xml", FIRST_NAME,
              ("<MemberName>" + LONG_NAME + "</MemberName>").encode())],
     ["--severity", "cut=error"], FAIL, ["cut:error"]),
    ("roster_utf8_lowered", False, "day",
     [recode("bondinvestorinfo.tsv", "gbk", "utf-8")],
     ["--severity", "wrong_encoding=warning"], PASS,
     ["wrong_encoding:warning"]),
]


class CheckDays(unittest.TestCase):
    def run_check(self, day, args):
        command = [ARGS.host, "check", "--config",
                   os.path.join(day, "tavrink.ini"), "--format", "json"]
        command += [a for a in args if a != ABSOLUTE_CONFIG]
        if not any(a == "--date" for a in args):
            command += ["--date", "20201105"]
        if ARGS.emulator:
            command = [ARGS.emulator] + command
        # The configuration named relative to the current folder, as an
        # operator in the day's folder writes it.
        if ABSOLUTE_CONFIG not in args:
            command[command.index("--config") + 1] = "tavrink.ini"
        return subprocess.run(command, cwd=day, capture_output=True,
                              timeout=120)

    def test_days(self):
        for (name, windows, folder, changes, args, rc, causes) in DAYS:
            if ARGS.emulator and not windows:
                continue
            with self.subTest(day=name), \
                    tempfile.TemporaryDirectory() as temp:
                day = make_day(temp, changes, folder)
                result = self.run_check(day, args)
                out = result.stdout.decode("utf-8", "replace")
                lines = [json.loads(line) for line in out.splitlines()
                         if line.startswith("{")]
                found = {(o["cause"], o["severity"]) for o in lines
                         if o.get("type") == "finding"}
                shown = "\n".join(
                    "  %s %s %s: %s" % (o["list"], o["severity"], o["cause"],
                                        o["detail"])
                    for o in lines if o.get("type") == "finding")
                self.assertEqual(
                    result.returncode, rc,
                    "%s: exit code %d, expected %d\n%s\n%s" %
                    (name, result.returncode, rc, shown,
                     result.stderr.decode("utf-8", "replace")))
                for cause in causes:
                    want = tuple(cause.split(":"))
                    have = found if len(want) == 2 else {
                        (c,) for (c, _) in found}
                    self.assertIn(want, have, "%s:\n%s" % (name, shown))
                summary = [o for o in lines if o.get("type") == "summary"]
                self.assertEqual(len(summary), 1, name)
                # Every path is shown correctly: the day's folder, named in
                # UTF-8 whatever the code page.
                for o in lines:
                    if o.get("type") == "file" and o.get("resolved"):
                        self.assertIn(folder, o["resolved"], name)
                self.assertIn(folder, summary[0]["config"], name)


def make_day(temp, changes, folder="day"):
    day = os.path.join(temp, folder)
    os.mkdir(day)
    for f in FILES:
        shutil.copy(os.path.join(EXAMPLES, f), day)
    for change in changes:
        change(day)
    return day


class MessageDays(unittest.TestCase):
    """What the operator reads: each message says what to do."""

    def setUp(self):
        if ARGS.emulator:
            self.skipTest("not a W case")

    def run_host(self, day, args):
        command = [ARGS.host] + args
        return subprocess.run(command, cwd=day, capture_output=True,
                              timeout=120)

    def test_messages(self):
        wrong_day = [
            rename("bondmbrinfo.xml", "bondmbrinfo20201106.xml"),
            replace("tavrink.ini", b"bondmbrinfo = bondmbrinfo.xml",
                    b"bondmbrinfo = bondmbrinfoYYYYMMDD.xml"),
            replace("tavrink.ini", b"check_init_date = 0",
                    b"check_init_date = 1")]
        cases = [
            # name, changes, arguments, exit code, texts in stdout, in stderr
            ("ini_utf16", [recode("tavrink.ini", "utf-8", "utf-16")],
             ["check", "--config", "tavrink.ini"], 3, [],
             ["UTF-16: save it as UTF-8 or ANSI"]),
            ("tomorrow_held_back", wrong_day,
             ["check", "--config", "tavrink.ini", "--date", "20201106"], 9,
             ['file\'s date "20201106" (from its name, resolved for '
              '20201106) is not the trading date "20201105" (from the '
              "configuration's [init_date] 1)",
              "trading date   20201105 (from the configuration's "
              "[init_date] 1)",
              "date check     on"], []),
            ("folder_has_no_size", [make_folder("bondtraderinfo.tsv")],
             ["check", "--config", "tavrink.ini", "--date", "20201105"], 9,
             ["(folder)", "1 error, 0 warnings, 0 notes"], []),
            ("policy_shown", [],
             ["check", "--config", "tavrink.ini", "--date", "20201105",
              "--severity", "cut=note", "--severity", "duplicate_id=error"],
             0, ["severities     duplicate_id=error, cut=note"], []),
            ("unknown_level", [],
             ["check", "--config", "tavrink.ini", "--severity", "cut=loud"],
             2, [], ["--severity cut=loud: write CAUSE=error, warning, note "
                     "or ignore; the causes are config_typo, "]),
            ("unknown_cause", [],
             ["check", "--config", "tavrink.ini", "--severity", "long=note"],
             2, [], ["--severity long=note: write CAUSE="]),
            ("ignored_counted", [],
             ["check", "--config", "tavrink.ini", "--format", "json",
              "--severity", "not_in_gbk=ignore"], 0,
             ['"severity_policy":{"not_in_gbk":"ignore"}'], []),
            ("diff_says_why_a_list_went",
             [lambda d: os.remove(path(d, "bondtraderinfo.tsv"))],
             ["diff", "--config", os.path.join(EXAMPLES, "tavrink.ini"),
              "--against", "tavrink.ini", "--date", "20201105"], 0,
             ["after: the trader list sent no record: its file did not "
              "load: no such file"], []),
            # A last line the module holds back a moment is no removed
            # record: diff waits for it as check does.
            ("diff_waits_for_an_open_last_line", [open_last_lines],
             ["diff", "--config", os.path.join(EXAMPLES, "tavrink.ini"),
              "--against", "tavrink.ini", "--date", "20201105", "--format",
              "json"], 0,
             ['"trader":{"before":30,"after":30,"added":0,"removed":0,'
              '"changed":0',
              '"investor":{"before":36,"after":36,"added":0,"removed":0,'
              '"changed":0', '"module_wait_ms":{"before":null,"after":'],
             []),
        ]
        for (name, changes, args, rc, outs, errs) in cases:
            with self.subTest(case=name), \
                    tempfile.TemporaryDirectory() as temp:
                day = make_day(temp, changes)
                result = self.run_host(day, args)
                out = result.stdout.decode("utf-8", "replace")
                err = result.stderr.decode("utf-8", "replace")
                self.assertEqual(result.returncode, rc, out + err)
                for text in outs:
                    self.assertIn(text, out)
                for text in errs:
                    self.assertIn(text, err)


class SettleDays(unittest.TestCase):
    """--settle: a morning job started while a file is still arriving."""

    def linux_only(self):
        if ARGS.emulator:
            self.skipTest("not a W case")

    def run_while_written(self, write_for, args):
        import threading
        import time
        with tempfile.TemporaryDirectory() as temp:
            day = os.path.join(temp, "day")
            os.mkdir(day)
            for f in FILES:
                shutil.copy(os.path.join(EXAMPLES, f), day)
            lines = read(day, "bondtraderinfo.tsv").splitlines(keepends=True)
            write(day, "bondtraderinfo.tsv", b"".join(lines[:5]))
            done = time.monotonic() + write_for

            def copy():
                # The rest arrives a line at a time, as a slow copy writes.
                rest = lines[5:]
                while rest and time.monotonic() < done:
                    time.sleep(write_for / len(lines))
                    with open(path(day, "bondtraderinfo.tsv"), "ab") as f:
                        f.write(rest.pop(0))
                with open(path(day, "bondtraderinfo.tsv"), "ab") as f:
                    f.write(b"".join(rest))
            writer = threading.Thread(target=copy)
            writer.start()
            try:
                result = CheckDays().run_check(day, args)
            finally:
                writer.join()
            out = result.stdout.decode("utf-8", "replace")
            return result.returncode, out

    def test_defaults_judge_the_finished_file(self):
        """W: a writer appending a whole line every third of a second, and
        check with the defaults started while it writes: it never passes
        on a part of the file; it waits and judges the whole."""
        rc, out = self.run_while_written(8.0, ["--wait", "60"])
        self.assertEqual(rc, 0, out)
        self.assertIn('"trader":{"in_file":30,"sent":30}', out)
        self.assertIn('"settle":{"seconds":3.0,', out)

    def test_waits_for_a_file_being_copied(self):
        self.linux_only()
        rc, out = self.run_while_written(1.0, ["--settle", "1", "--wait", "20"])
        self.assertEqual(rc, 0, out)
        self.assertIn('"trader":{"in_file":30,"sent":30}', out)

    def test_gives_up_at_the_deadline(self):
        self.linux_only()
        rc, out = self.run_while_written(4.0, ["--settle", "2", "--wait", "1"])
        self.assertEqual(rc, 9, out)
        self.assertIn('"cause":"changed_during_check"', out)
        self.assertIn("still changing after --wait 1 seconds", out)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", required=True)
    parser.add_argument("--emulator", default="")
    args, rest = parser.parse_known_args()
    ARGS.host = os.path.abspath(args.host)
    ARGS.emulator = args.emulator
    unittest.main(argv=[sys.argv[0]] + rest)


if __name__ == "__main__":
    main()
