#!/usr/bin/env python3
"""Checks that the text tables of a tavrink-host report line up on a terminal.

A table is a header line followed by rows at the same indent, ending at a
line of another indent or an empty line. The header's cells are separated by
two or more spaces; in every row, each header cell's start column must begin
a cell: a visible character there, and two spaces before it. Columns are
terminal columns, counted with Python's own East Asian width data (wide and
full-width characters take two), independently of the program's.
"""
import sys
import unicodedata


def cells_of(text):
    """Maps each terminal column to the character that starts there."""
    columns = {}
    col = 0
    for ch in text:
        if unicodedata.combining(ch):
            continue
        columns[col] = ch
        col += 2 if unicodedata.east_asian_width(ch) in ("W", "F") else 1
        if unicodedata.east_asian_width(ch) in ("W", "F"):
            columns[col - 1] = None  # the right half of a wide character
    return columns


def header_starts(line):
    starts, col, prev_spaces = [], 0, 2
    for ch in line:
        if ch != " " and prev_spaces >= 2:
            starts.append(col)
        prev_spaces = prev_spaces + 1 if ch == " " else 0
        col += 2 if unicodedata.east_asian_width(ch) in ("W", "F") else 1
    return starts


def indent(line):
    return len(line) - len(line.lstrip(" "))


def main(path):
    lines = open(path, encoding="utf-8").read().split("\n")
    faults, tables = [], 0
    i = 0
    while i < len(lines):
        head = lines[i]
        rows = []
        j = i + 1
        while j < len(lines) and lines[j].strip() and indent(lines[j]) == indent(head):
            rows.append(lines[j])
            j += 1
        starts = header_starts(head)
        if head.strip() and len(starts) >= 3 and rows and len(header_starts(rows[0])) >= 3:
            tables += 1
            for row in rows:
                columns = cells_of(row)
                for start in starts:
                    ok = (columns.get(start) not in (None, " ")
                          and columns.get(start - 1) == " "
                          and columns.get(start - 2) == " ")
                    if start == starts[0]:
                        ok = columns.get(start) not in (None, " ")
                    if not ok:
                        faults.append("column %d: %s" % (start, row))
                        break
            i = j
        else:
            i += 1
    if tables == 0:
        faults.append("no table found")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
