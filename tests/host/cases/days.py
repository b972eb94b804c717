"""The day maker: a day's folder made from the example day (examples/), then
changed as an operator's files go wrong. Each change is a function of the
day's Folder, applied in the order of the case's list."""

import codecs
import contextlib
import dataclasses
import gzip
import os
import shutil
import threading
import time

from .case import EXAMPLES, Target

CONFIG = "tavrink.ini"
MEMBERS = "bondmbrinfo.xml"
INVESTORS = "bondinvestorinfo.tsv"
TRADERS = "bondtraderinfo.tsv"
FILES = (CONFIG, MEMBERS, INVESTORS, TRADERS)


class Folder:
    """A made day's folder; encoding is the system's code page, in which the
    module gets the paths of its configuration."""

    def __init__(self, root, encoding):
        self.root = root
        self.encoding = encoding

    def path(self, name):
        return os.path.join(self.root, name)

    def read(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def write(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data)


@dataclasses.dataclass(frozen=True)
class Arrival:
    """A file still being copied while the program runs: it holds its first
    `kept` lines at the start, the rest arrives a line at a time over
    `seconds`, as a slow copy writes it."""
    name: str
    seconds: float
    kept: int = 5

    @contextlib.contextmanager
    def underway(self, day):
        lines = day.read(self.name).splitlines(keepends=True)
        day.write(self.name, b"".join(lines[:self.kept]))
        done = time.monotonic() + self.seconds

        def copy():
            rest = lines[self.kept:]
            while rest and time.monotonic() < done:
                time.sleep(self.seconds / len(lines))
                with open(day.path(self.name), "ab") as f:
                    f.write(rest.pop(0))
            with open(day.path(self.name), "ab") as f:
                f.write(b"".join(rest))

        writer = threading.Thread(target=copy)
        writer.start()
        try:
            yield
        finally:
            writer.join()


@dataclasses.dataclass(frozen=True)
class Locked:
    """A file held open by another program that lets no one else read it,
    as Windows allows (the helper hold_locked), while the program runs."""
    name: str

    @contextlib.contextmanager
    def underway(self, day, start):
        """start(target, args, cwd) starts a built helper as the program
        is run (under the same emulator)."""
        holder = start(Target("hold_locked"), [self.name], day.root)
        try:
            said = holder.stdout.readline()
            if said.strip() != b"held":
                raise RuntimeError("hold_locked did not hold %s: %r" %
                                   (self.name, said))
            yield
        finally:
            holder.stdin.close()
            holder.wait(timeout=60)


@dataclasses.dataclass(frozen=True)
class Day:
    """The day a case runs in: the example day in a folder of this name,
    changed so, a file of it still arriving, and one held locked, if
    any."""
    changes: tuple = ()
    folder: str = "day"
    arriving: Arrival = None
    locked: Locked = None


def make_day(temp, day, encoding):
    """The Folder of day, made under temp."""
    folder = Folder(os.path.join(temp, day.folder), encoding)
    os.mkdir(folder.root)
    for name in FILES:
        shutil.copy(os.path.join(EXAMPLES, name), folder.root)
    for change in day.changes:
        change(folder)
    return folder


# ---- How a day goes wrong --------------------------------------------------


def split_lines(data):
    """The lines with their ends kept apart: [(text, end), ...]."""
    out = []
    for line in data.splitlines(keepends=True):
        text = line.rstrip(b"\r\n")
        out.append((text, line[len(text):]))
    return out


def recode(name, source, target, prefix=b""):
    def change(day):
        text = day.read(name).decode(source)
        day.write(name, prefix + text.encode(target))
    return change


def line_ends(ending):
    def change(day):
        for name in FILES:
            data = day.read(name).replace(b"\r\n", b"\n")
            day.write(name, data.replace(b"\n", ending))
    return change


def prepend(name, data):
    def change(day):
        day.write(name, data + day.read(name))
    return change


def prepend_bom(name):
    return prepend(name, codecs.BOM_UTF8)


def drop_field(name, index):
    def change(day):
        out = b""
        for (text, end) in split_lines(day.read(name)):
            fields = text.split(b"\t")
            if len(fields) > index:
                del fields[index]
            out += b"\t".join(fields) + end
        day.write(name, out)
    return change


def cut_inside(name, line_no, marker_bytes):
    """Cuts the file inside line line_no (1-based), marker_bytes bytes into
    its third field: a copy that stopped mid-line."""
    def change(day):
        lines = split_lines(day.read(name))
        head = b"".join(text + end for (text, end) in lines[:line_no - 1])
        fields = lines[line_no - 1][0].split(b"\t")
        partial = b"\t".join(fields[:2]) + b"\t" + fields[2][:marker_bytes]
        day.write(name, head + partial)
    return change


def keep_lines(name, count):
    def change(day):
        lines = split_lines(day.read(name))
        day.write(name, b"".join(t + e for (t, e) in lines[:count]))
    return change


def repeat_first_line(name):
    def change(day):
        data = day.read(name)
        day.write(name, data + data.splitlines(keepends=True)[0])
    return change


def replace(name, old, new, count=1):
    def change(day):
        day.write(name, day.read(name).replace(old, new, count))
    return change


def rename(old, new):
    def change(day):
        os.rename(day.path(old), day.path(new))
    return change


def remove(name):
    def change(day):
        os.remove(day.path(name))
    return change


def open_last_lines(day):
    """The rosters end without a line end, as some exports write them."""
    for name in (INVESTORS, TRADERS):
        day.write(name, day.read(name).rstrip(b"\r\n"))


def aged(hours):
    """Every file of the day left from an export hours ago."""
    def change(day):
        then = time.time() - hours * 3600
        for name in (MEMBERS, INVESTORS, TRADERS):
            os.utime(day.path(name), (then, then))
    return change


def make_folder(name):
    def change(day):
        os.remove(day.path(name))
        os.mkdir(day.path(name))
    return change


def empty(name):
    def change(day):
        day.write(name, b"")
    return change


def write(name, data):
    """The file holds data, whatever it held."""
    def change(day):
        day.write(name, data)
    return change


def gzipped(name):
    """The file as a step of the export compressed it (mtime 0: the same
    bytes at every run)."""
    def change(day):
        day.write(name, gzip.compress(day.read(name), mtime=0))
    return change


def gzipped_so(name, how):
    """The file compressed otherwise: "stored" (level 0: blocks of bytes as
    they are), "two" (two gzip members, one after the other), "cut" (its
    last 20 bytes lost in a copy)."""
    def change(day):
        data = day.read(name)
        if how == "stored":
            out = gzip.compress(data, compresslevel=0, mtime=0)
        elif how == "two":
            half = len(data) // 2
            out = (gzip.compress(data[:half], mtime=0) +
                   gzip.compress(data[half:], mtime=0))
        else:
            out = gzip.compress(data, mtime=0)[:-20]
        day.write(name, out)
    return change


def gzip_bomb(name, size):
    """A small gzip file that decompresses to size bytes of spaces."""
    def change(day):
        day.write(name, gzip.compress(b" " * size, mtime=0))
    return change


def moved(name, path, key):
    """The file moved to path under the day's folder (its folders made),
    the INI's key naming it there."""
    def change(day):
        os.makedirs(os.path.dirname(day.path(path)), exist_ok=True)
        os.rename(day.path(name), day.path(path))
        ini = day.read(CONFIG).replace((key + " = " + name).encode(),
                                       (key + " = " + path).encode())
        day.write(CONFIG, ini)
    return change


def fields_separated_by(name, separator):
    """The roster exported with another delimiter than the tab (CSV)."""
    return replace(name, b"\t", separator, -1)


def absolute_paths(day):
    """The INI names its files by absolute paths (in the system's code page,
    as the module gets them)."""
    ini = day.read(CONFIG).decode("utf-8")
    for name in FILES[1:]:
        ini = ini.replace("= " + name, "= " + day.path(name))
    day.write(CONFIG, ini.encode(day.encoding))


def member_file_named(file_name, configured):
    """The member file renamed, the INI naming it as configured (a name or
    a date template), and the date check on."""
    return (rename(MEMBERS, file_name),
            replace(CONFIG, b"bondmbrinfo = " + MEMBERS.encode(),
                    b"bondmbrinfo = " + configured.encode()),
            replace(CONFIG, b"check_init_date = 0", b"check_init_date = 1"))
