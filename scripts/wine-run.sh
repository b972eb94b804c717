#!/usr/bin/env bash
# Runs one Windows executable under Wine as the Windows test suite needs it:
# ANSI code page 936 (from the zh_CN.UTF-8 locale), no Wine debug output,
# and the project's own 32-bit prefix, made on first use. ctest calls it for
# every Windows test (CMAKE_CROSSCOMPILING_EMULATOR); scripts/test-windows.sh
# keeps one wineserver running for the whole suite.
#
#   wine-run.sh PROGRAM.exe [ARGS...]   run it (the prefix made first)
#   wine-run.sh --start-server          make the prefix, start a persistent
#                                       wineserver that later runs share
#   wine-run.sh --stop-server           end that wineserver
#
# TAVRINK_WINEPREFIX (default build/wine-prefix) chooses the prefix.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
export WINEPREFIX="${TAVRINK_WINEPREFIX:-${ROOT}/build/wine-prefix}"
export WINEARCH=win32
export WINEDEBUG=-all
export LC_ALL=zh_CN.UTF-8
# No desktop integration or Mono/Gecko prompts while the prefix is made.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}"
export DISPLAY=

if ! locale -a 2>/dev/null | grep -qix 'zh_CN\.utf-\?8'; then
  echo "wine-run: the zh_CN.UTF-8 locale is missing (scripts/setup-windows.sh" \
    "makes it); without it Wine's ANSI code page is not 936" >&2
  exit 2
fi

# Made once; the lock keeps two first runs from making it at the same time.
if [ ! -f "${WINEPREFIX}/system.reg" ]; then
  mkdir -p "$(dirname "${WINEPREFIX}")"
  (
    flock 9
    if [ ! -f "${WINEPREFIX}/system.reg" ]; then
      wineboot --init >/dev/null 2>&1
      wineserver -w
    fi
  ) 9>"${WINEPREFIX}.lock"
fi

case "${1:-}" in
  --start-server)
    wineserver -p
    # Wine's background processes (services, explorer) start with the first
    # program and live as long as the server: started here, they hold no
    # test's output pipe open, which would keep ctest waiting.
    wine cmd.exe /c exit </dev/null >/dev/null 2>&1
    exit 0
    ;;
  --stop-server) exec wineserver -k ;;
  "")
    echo "usage: wine-run.sh PROGRAM.exe [ARGS...] | --start-server |" \
      "--stop-server" >&2
    exit 2
    ;;
esac
exec wine "$@"
