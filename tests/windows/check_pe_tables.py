#!/usr/bin/env python3
"""Checks a built Windows binary's export and import tables as objdump shows
them.

    check_pe_tables.py --objdump OBJDUMP FILE [options]

  --exports=a,b,...            the exports, exactly these and no other
  --required-exports=a,b,...   exports that must be there (others allowed)
  --project-imports=x.dll/a/b,y.dll/c
                               the project's DLLs it may import from, each
                               with the names it may import from it
  --no-threading-runtime       a DLL the host loads: it starts no thread and
                               carries no threading runtime (below)

Every exported name, and every name imported from a project DLL, must be
undecorated (no leading underscore, no @N, no C++ mangling). Any imported DLL
that is neither a project DLL nor a Windows system DLL fails: the C and C++
runtime (libstdc++, libgcc, winpthread) must be linked in.

No import from KERNEL32 may be newer than the oldest Windows the optional
header claims (the higher of its operating system and subsystem versions):
the loader of an older Windows refuses the DLL over a missing function. The
table below names the functions of later versions that a MinGW build is
known to reach for; it is a list of known offenders, not a full history of
KERNEL32.

With --no-threading-runtime, the binary must show none of what MinGW's
threading runtime (winpthread, brought in by the POSIX thread model
compilers) adds to a DLL: an import of libwinpthread, an import of the
functions with which it starts and steers threads or watches the process's
exceptions (a vectored exception handler installed in the host at load), and
a thread-local storage callback beyond the C runtime's own two
(__dyn_tls_init, __dyn_tls_dtor; winpthread adds __dyn_tls_pthread). The
callbacks are read from the TLS directory through objdump -s.

Exit code 0 when every rule holds, with a summary line; otherwise 1, with
every problem on standard error.
"""
import argparse
import os
import re
import subprocess
import sys

# Windows' own DLLs that a MinGW binary may import (msvcrt is the C runtime
# that ships with Windows).
SYSTEM_DLLS = {
    "kernel32.dll", "user32.dll", "advapi32.dll", "msvcrt.dll", "ntdll.dll",
    "shell32.dll", "ole32.dll", "oleaut32.dll", "gdi32.dll", "ws2_32.dll",
    "bcrypt.dll"
}

# KERNEL32 functions of Windows versions after NT 4.0, by the version (major,
# minor) that brought them: 5.0 Windows 2000, 5.1 XP, 5.2 Server 2003, 6.0
# Vista, 6.1 7, 6.2 8, 10.0 10.
KERNEL32_SINCE = {
    (5, 0): """GetFileSizeEx SetFilePointerEx GlobalMemoryStatusEx
        CreateHardLinkA CreateHardLinkW QueueUserWorkItem CreateTimerQueue
        CreateTimerQueueTimer DeleteTimerQueueTimer ProcessIdToSessionId
        VerSetConditionMask""",
    (5, 1): """AddVectoredExceptionHandler RemoveVectoredExceptionHandler
        GetModuleHandleExA GetModuleHandleExW GetNativeSystemInfo
        IsWow64Process InitializeSListHead InterlockedPushEntrySList
        InterlockedPopEntrySList InterlockedFlushSList QueryDepthSList
        GetProcessId AttachConsole CheckRemoteDebuggerPresent
        GetSystemTimes""",
    (5, 2): """FlsAlloc FlsFree FlsGetValue FlsSetValue GetThreadId
        GetProcessIdOfThread AddVectoredContinueHandler
        RemoveVectoredContinueHandler SetThreadStackGuarantee""",
    (6, 0): """GetTickCount64 InitializeConditionVariable
        SleepConditionVariableCS SleepConditionVariableSRW
        WakeConditionVariable WakeAllConditionVariable InitializeSRWLock
        AcquireSRWLockExclusive AcquireSRWLockShared ReleaseSRWLockExclusive
        ReleaseSRWLockShared InitOnceInitialize InitOnceExecuteOnce
        InitOnceBeginInitialize InitOnceComplete InitializeCriticalSectionEx
        CreateEventExA CreateEventExW CreateMutexExA CreateMutexExW
        CreateSemaphoreExA CreateSemaphoreExW GetCurrentProcessorNumber
        FlushProcessWriteBuffers GetFinalPathNameByHandleA
        GetFinalPathNameByHandleW CreateSymbolicLinkA CreateSymbolicLinkW
        GetFileInformationByHandleEx SetFileInformationByHandle CancelIoEx
        GetLocaleInfoEx LCMapStringEx CompareStringEx
        GetUserDefaultLocaleName LocaleNameToLCID LCIDToLocaleName
        QueryFullProcessImageNameA QueryFullProcessImageNameW GetErrorMode
        CreateThreadpoolWork SubmitThreadpoolWork
        InterlockedCompareExchange64""",
    (6, 1): """TryAcquireSRWLockExclusive TryAcquireSRWLockShared
        QueryUnbiasedInterruptTime GetActiveProcessorCount
        GetCurrentProcessorNumberEx GetThreadGroupAffinity
        SetThreadGroupAffinity GetLogicalProcessorInformationEx""",
    (6, 2): """GetSystemTimePreciseAsFileTime CreateFile2
        GetCurrentThreadStackLimits SetDefaultDllDirectories""",
    (10, 0): """SetThreadDescription GetThreadDescription""",
}

# What a threading runtime imports and a DLL that starts no thread and leaves
# the host's exception handling alone never needs, in any version.
THREADING_IMPORTS = [
    ("kernel32.dll", name) for name in """CreateThread ExitThread
        TerminateThread SuspendThread ResumeThread GetThreadContext
        SetThreadContext GetThreadPriority SetThreadPriority
        SetThreadAffinityMask GetProcessAffinityMask SetProcessAffinityMask
        AddVectoredExceptionHandler RemoveVectoredExceptionHandler
        AddVectoredContinueHandler RemoveVectoredContinueHandler
        GetTickCount64""".split()
] + [("msvcrt.dll", name)
     for name in "_beginthread _beginthreadex _endthread _endthreadex".split()]

# The C runtime's own TLS callbacks.
CRT_TLS_CALLBACKS = 2


class Failure(Exception):
    """The binary cannot be read as the check needs."""


def names(text):
    return [n for n in text.split(",") if n] if text else []


def decorated(name):
    return re.match(r"[_?]", name) is not None or re.search(
        r"@[0-9]+$", name) is not None


def version_text(version):
    return "%d.%d" % version


class PeImage:
    """What objdump shows of one binary."""

    def __init__(self, objdump, path):
        self.objdump = objdump
        self.path = path
        done = subprocess.run([objdump, "-p", path],
                              stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE,
                              check=False)
        if done.returncode != 0:
            raise Failure("%s -p %s failed: %s" %
                          (objdump, path, done.stderr.decode(errors="replace")))
        self.dump = done.stdout.decode("latin-1")
        self.lines = self.dump.split("\n")

    def exports(self):
        """The name table: "\\t[   0] Name" lines after its heading."""
        found, in_names = [], False
        for line in self.lines:
            if line.startswith("[Ordinal/Name Pointer] Table"):
                in_names = True
                continue
            match = re.match(r"\t\[ *[0-9]+\] (.+)$", line)
            if in_names and match:
                found.append(match.group(1))
            else:
                in_names = False
        return found

    def imports(self):
        """(dll as written, [names]) in order: a "DLL Name: x.dll" heading,
        then "\\t<vma>\\t<hint>  <name>" lines."""
        found, current = [], None
        for line in self.lines:
            heading = re.match(r"\tDLL Name: (.+)$", line)
            member = re.match(r"\t[0-9a-f]+\t +[0-9]+ +(.+)$", line)
            if heading:
                current = (heading.group(1), [])
                found.append(current)
            elif current and member:
                current[1].append(member.group(1))
            elif re.match(r"[^\t ]", line):
                current = None  # the next section of the dump begins
        return found

    def header_field(self, pattern, what):
        match = re.search(pattern, self.dump)
        if not match:
            raise Failure("no %s in the header" % what)
        return match

    def claimed_windows(self):
        """The oldest Windows the header claims, as (major, minor)."""
        versions = []
        for field in ("OSystem", "Subsystem"):
            match = self.header_field(
                r"\nMajor%sVersion\t+([0-9]+)\nMinor%sVersion\t+([0-9]+)\n" %
                (field, field), field + " version")
            versions.append((int(match.group(1)), int(match.group(2))))
        return max(versions)

    def read(self, address, size):
        """Up to size bytes of the image at the virtual address; fewer when
        the image ends before."""
        done = subprocess.run([
            self.objdump, "-s",
            "--start-address=%d" % address,
            "--stop-address=%d" % (address + size), self.path
        ],
                              stdout=subprocess.PIPE,
                              check=False)
        if done.returncode != 0:
            raise Failure("%s -s %s failed" % (self.objdump, self.path))
        data = b""
        for line in done.stdout.decode("latin-1").split("\n"):
            # " <address> <up to four groups of 8 digits>  <text>": the
            # groups stand in the 35 columns after the address.
            match = re.match(r" [0-9a-f]+ ", line)
            if match:
                groups = line[match.end():match.end() + 35].replace(" ", "")
                data += bytes.fromhex(groups)
        return data

    def tls_callbacks(self):
        """The number of TLS callbacks: the TLS directory (data directory
        entry 9) holds in its fourth word the address of the callbacks, a
        list that ends with a null word. None when it cannot be read."""
        image_base = int(
            self.header_field(r"\nImageBase\t+([0-9a-f]+)\n",
                              "ImageBase").group(1), 16)
        entry = self.header_field(r"\nEntry 9 ([0-9a-f]+) ([0-9a-f]+) ",
                                  "data directory entry 9")
        rva, size = int(entry.group(1), 16), int(entry.group(2), 16)
        if size == 0:
            return 0
        directory = self.read(image_base + rva, 24)
        if len(directory) < 24:
            return None
        list_address = int.from_bytes(directory[12:16], "little")
        if list_address == 0:
            return 0
        callbacks = 0
        table = self.read(list_address, 64)  # up to 16 callbacks
        for at in range(0, len(table) - len(table) % 4, 4):
            if int.from_bytes(table[at:at + 4], "little") == 0:
                break
            callbacks += 1
        return callbacks


def check(image, options):
    """The problems found, and the summary of a binary that has none."""
    problems = []
    name = os.path.basename(image.path)

    # A 32-bit x86 PE image; a DLL when it is one.
    if "file format pei-i386" not in image.dump:
        problems.append("is not a PE32 i386 image")
    if name.endswith(".dll") and "\n\tDLL\n" not in image.dump:
        problems.append("is not marked as a DLL")

    exports = image.exports()
    for export in exports:
        if decorated(export):
            problems.append("exports the decorated name " + export)
    wanted = names(options.exports)
    if wanted:
        for export in exports:
            if export not in wanted:
                problems.append("exports %s beyond its interface" % export)
        for export in wanted:
            if export not in exports:
                problems.append("does not export " + export)
    for export in names(options.required_exports):
        if export not in exports:
            problems.append("does not export " + export)

    allowed = {}
    for entry in names(options.project_imports):
        dll, *members = entry.split("/")
        allowed[dll.lower()] = members
    imported_dlls, imports = [], set()
    for dll_name, members in image.imports():
        dll = dll_name.lower()
        imported_dlls.append(dll)
        if "winpthread" in dll:
            problems.append("imports %s, the threading runtime" % dll_name)
        elif dll not in allowed and dll not in SYSTEM_DLLS:
            problems.append("imports %s, neither a project nor a system DLL" %
                            dll_name)
        for member in members:
            imports.add((dll, member))
            if dll in allowed:
                if decorated(member):
                    problems.append("imports the decorated name %s from %s" %
                                    (member, dll))
                elif member not in allowed[dll]:
                    problems.append("imports %s from %s" % (member, dll))

    claimed = image.claimed_windows()
    for version in sorted(KERNEL32_SINCE):
        if version <= claimed:
            continue
        for function in KERNEL32_SINCE[version].split():
            if ("kernel32.dll", function) in imports:
                problems.append(
                    "imports %s from KERNEL32.dll, of Windows %s, newer than "
                    "the Windows %s its header claims" %
                    (function, version_text(version), version_text(claimed)))

    summary = "%s: PE32 i386, Windows %s, %d undecorated exports, imports %s" % (
        name, version_text(claimed), len(exports), ";".join(imported_dlls))
    if options.no_threading_runtime:
        for dll, function in THREADING_IMPORTS:
            if (dll, function) in imports:
                problems.append(
                    "imports %s from %s, a function of a threading runtime" %
                    (function, dll))
        callbacks = image.tls_callbacks()
        if callbacks is None:
            problems.append("has a TLS directory that cannot be read")
        elif callbacks > CRT_TLS_CALLBACKS:
            problems.append(
                "has %d thread-local storage callbacks, beyond the C "
                "runtime's %d" % (callbacks, CRT_TLS_CALLBACKS))
        summary += ", %s TLS callbacks, no threading runtime" % callbacks
    return problems, summary


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--objdump", required=True)
    parser.add_argument("file")
    parser.add_argument("--exports", default="")
    parser.add_argument("--required-exports", default="")
    parser.add_argument("--project-imports", default="")
    parser.add_argument("--no-threading-runtime", action="store_true")
    options = parser.parse_args()
    try:
        problems, summary = check(PeImage(options.objdump, options.file),
                                  options)
    except Failure as failure:
        print("check_pe_tables: " + str(failure), file=sys.stderr)
        return 2
    if problems:
        print("%s:\n  %s" %
              (os.path.basename(options.file), "\n  ".join(problems)),
              file=sys.stderr)
        return 1
    print(summary)
    return 0


if __name__ == "__main__":
    sys.exit(main())
