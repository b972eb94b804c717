"""The cases of `tavrink-host repair`: the example day gone wrong in each
way that can be mended without a guess, repaired, the copy checked and run
against the example day (the same day saved right); and each way that
cannot, refused with its own exit code and nothing written. Every run
leaves the day's own files as they were, bytes and times."""

import codecs

from .case import EXAMPLE_CONFIG, Built, Case, InDay, fixture
from .check import policy_file
from .days import (CONFIG, INVESTORS, MEMBERS, TRADERS, Day, cut_inside,
                   drop_field, fields_separated_by, gzip_bomb, gzipped,
                   gzipped_so, member_file_named, moved, prepend, recode,
                   remove, replace, write)

DATE = "20201105"
REFUSED = 11
# Beside the day's folder, so that the day's own files are all it holds.
OUT = "../copy"
# The example day's files with their Chinese names, as the operator's
# exports spoil them.
ROSTER_IN_UTF8 = recode(INVESTORS, "gbk", "utf-8")
MEMBERS_IN_GBK = (recode(MEMBERS, "utf-8", "gbk"),
                  replace(MEMBERS, b'encoding="UTF-8"', b'encoding="GBK"'))
HEADER = "投资者代码\t机构代码\t投资者名称\t类型\r\n".encode("gbk")
# The first investor's name with a character GBK has no code for.
WITHOUT_GBK = replace(INVESTORS, "松溪银行".encode(), "松溪𠮷银行".encode())
ERROR_PAGE = (b"<!DOCTYPE html>\n<html><head><title>404 Not Found</title>"
              b"</head>\n<body>Not Found</body></html>\n")


def repair_args(*extra):
    return ["repair", "--config", CONFIG, "--out", OUT, "--date", DATE,
            *extra]


def repaired(name, *changes, has=(), windows=False, sends_as=EXAMPLE_CONFIG,
             args=(), **checks):
    """A day mended: repair lists what it did, its check of the copy passes
    (exit 0), and the copy passes check again and sends what sends_as
    sends."""
    return Case("repair_" + name, repair_args(*args), rc=0, windows=windows,
                day=Day(changes=changes),
                stdout_has=has, copy_checked=True, copy_sends_as=sends_as,
                **checks)


def refused(name, *changes, has, args=(), rc=REFUSED, windows=False):
    """A day that cannot be mended without a guess: the finding that says
    why and where, nothing written."""
    return Case("repair_refuses_" + name, repair_args(*args), rc=rc,
                windows=windows,
                day=Day(changes=changes), stdout_has=has,
                writes_nothing=True)


CASES = [
    # ---- Mended: each repair, the copy sends what the day saved right does
    # (W: also under the emulator at code page 936) ------------------------
    repaired("roster_utf8", ROSTER_IN_UTF8,
             has=["converted UTF-8 to GBK", "verdict: pass"], windows=True),
    repaired("roster_utf8_bom",
             recode(INVESTORS, "gbk", "utf-8", codecs.BOM_UTF8),
             has=["removed the UTF-8 byte-order mark", "converted UTF-8 to GBK"],
             windows=True),
    repaired("roster_utf16", recode(TRADERS, "gbk", "utf-16"),
             has=["converted UTF-16 (little-endian, with its byte-order "
                  "mark) to GBK"], windows=True),
    repaired("member_gbk", *MEMBERS_IN_GBK,
             has=["converted GBK to UTF-8",
                  "its XML declaration now names the encoding UTF-8"],
             copy_has=((MEMBERS, b'<?xml version="1.0" encoding="UTF-8"?>'),),
             windows=True),
    repaired("member_utf16_be", recode(MEMBERS, "utf-8", "utf-16-be"),
             has=["converted UTF-16 (big-endian) to UTF-8"], windows=True),
    repaired("header_line", prepend(INVESTORS, HEADER),
             has=["dropped line 1, a header of column names"]),
    repaired("cr_line_ends", replace(TRADERS, b"\n", b"\r", -1),
             has=["made the line ends of CR alone CR LF"]),
    repaired("gzipped", gzipped(INVESTORS), has=["decompressed (gzip)"]),
    repaired("gzipped_stored", gzipped_so(TRADERS, "stored"),
             has=["decompressed (gzip)"]),
    repaired("gzipped_in_two_members", gzipped_so(TRADERS, "two"),
             has=["decompressed (gzip)"]),
    # Every repair at once, in their order.
    repaired("gzipped_utf8_with_a_header",
             prepend(INVESTORS, HEADER), ROSTER_IN_UTF8, gzipped(INVESTORS),
             has=["decompressed (gzip)", "converted UTF-8 to GBK",
                  "dropped line 1"]),
    # A day already right is copied byte for byte, times and all; what check
    # only warns of (a name longer than its field) is no reason to refuse.
    repaired("clean_day", has=["copied byte for byte"], windows=True,
             copied_as_is=(MEMBERS, INVESTORS, TRADERS)),
    repaired("long_name_warns",
             replace(MEMBERS, "<MemberName>松溪银行股份有限公司</MemberName>"
                     .encode(), ("<MemberName>" + "嘉禾商业银行股份有限公司" * 12 +
                                 "</MemberName>").encode()),
             has=["copied byte for byte"], sends_as=InDay(CONFIG)),
    # A member file named by a date template: the copy's configuration keeps
    # the template, its file the resolved name.
    repaired("keeps_templates",
             *member_file_named("bondmbrinfo20201105.xml",
                                "bondmbrinfoYYYYMMDD.xml"), ROSTER_IN_UTF8,
             sends_as=None,
             copy_has=((CONFIG, b"bondmbrinfo = bondmbrinfoYYYYMMDD.xml"),
                       ("bondmbrinfo20201105.xml", b"<MemberInfo>"))),
    # check's options judge the copy too: a policy file's minimum the copy
    # misses fails it; the day before with its change limit passes it.
    Case("repair_checks_the_copy_by_the_policy",
         repair_args("--policy", "gate.ini"), rc=9,
         windows=False,
         day=Day(changes=(ROSTER_IN_UTF8,
                          policy_file("[min]\nmember = 32\n"))),
         stdout_has=["converted UTF-8 to GBK", "member: 31 sent, fewer than"]),
    repaired("against_the_day_before", ROSTER_IN_UTF8,
             has=["converted UTF-8 to GBK", "verdict: pass"],
             args=("--against", EXAMPLE_CONFIG, "--max-change", "5")),
    Case("repair_dry_run", repair_args("--dry-run"), rc=0,
         day=Day(changes=(ROSTER_IN_UTF8,)),
         windows=False, stdout_has=["converted UTF-8 to GBK",
                                    "dry run, nothing written"],
         writes_nothing=True),
    Case("repair_json_lists_repairs_first",
         repair_args("--format", "json"), rc=0,
         windows=False, day=Day(changes=(ROSTER_IN_UTF8,)),
         stdout_has=['{"type":"repair","list":"investor"',
                     '"done":"converted UTF-8 to GBK","lines":36}',
                     '{"type":"repair_summary"']),

    # ---- Refused: the gate's finding of why and where, nothing written ----
    refused("character_without_gbk", ROSTER_IN_UTF8, WITHOUT_GBK,
            has=["REFUSED: not_in_gbk", "U+20BB7 '𠮷' on line 1: GBK has no "
                 "code for it"], windows=True),
    refused("field_count", drop_field(INVESTORS, 1),
            has=["REFUSED: field_count", "4 fields expected, 3 in 36 of 36"]),
    refused("cut_last_line", cut_inside(INVESTORS, 20, 4),
            has=["REFUSED: cut_last_line", "line 20"]),
    refused("member_file_that_does_not_load",
            replace(MEMBERS, b"</MemberInfo>", b"</MemberInf>"),
            has=["REFUSED: not_loaded", "end tag does not match"]),
    refused("nul_bytes", replace(TRADERS, b"\t", b"\t\x00", 3),
            has=["REFUSED: wrong_format", "holds NUL bytes"]),
    refused("html_page", write(MEMBERS, ERROR_PAGE),
            has=["REFUSED: wrong_format", "the file is an HTML page"]),
    refused("zip", write(INVESTORS, b"PK\x03\x04\x14\x00\x00\x00" +
                         b"\x00" * 40),
            has=["REFUSED: wrong_format", "an archive of files (zip)"]),
    refused("csv", fields_separated_by(INVESTORS, b","),
            has=["REFUSED: wrong_format", "(a CSV export)"]),
    refused("gzip_cut", gzipped_so(INVESTORS, "cut"),
            has=["REFUSED: wrong_format", "its compressed data is damaged"]),
    refused("gzip_bomb", gzip_bomb(TRADERS, (256 << 20) + 1),
            has=["decompresses to more than 268435456 bytes"]),
    refused("one_file_for_two_lists",
            replace(CONFIG, b"bondtradeinfo = bondtraderinfo.tsv",
                    b"bondtradeinfo = bondinvestorinfo.tsv"),
            has=["REFUSED: same_file"]),
    refused("two_files_of_one_name",
            moved(TRADERS, "traders/bondinvestorinfo.tsv", "bondtradeinfo"),
            has=["REFUSED: same_file",
                 'another file of the day is named "bondinvestorinfo.tsv"']),
    refused("missing_file", remove(TRADERS),
            has=["REFUSED: not_loaded", "no such file"]),
    # ---- The page in a real browser (headless chromium, not on Windows):
    # the repairs under its verdict, then the check of the copy; a refusal's
    # page alone.
    Case("repair_page", repair_args("--html", Built("repair.html")), rc=0,
         windows=False, day=Day(changes=(ROSTER_IN_UTF8,)),
         clean=Built("repair.html"),
         page=(Built("repair.html"), fixture("pages", "repair.json"))),
    Case("repair_page_refused",
         repair_args("--html", Built("repair_refused.html")), rc=REFUSED,
         windows=False,
         day=Day(changes=(ROSTER_IN_UTF8, drop_field(INVESTORS, 1))),
         clean=Built("repair_refused.html"),
         page=(Built("repair_refused.html"),
               fixture("pages", "repair_refused.json"))),

    # The copy goes into a new or empty folder, never among other files.
    Case("repair_out_not_empty",
         ["repair", "--config", CONFIG, "--out", ".", "--date", DATE],
         rc=2, windows=False, day=Day(),
         stderr_has=["is a folder with files in it: the copy goes into a "
                     "new or empty folder"]),
    Case("repair_needs_out", ["repair", "--config", CONFIG], rc=2,
         windows=False, stderr_has=["--out is required"]),
]
