#!/usr/bin/env bash
# Builds the 32-bit Windows target (preset windows: MinGW-w64, build/windows)
# and runs its test suite under Wine with the ANSI code page 936: the unit
# tests and the end-to-end test as Windows executables, one at a time, and
# the check of the DLLs' export and import tables, and the operator's ZIP
# (build/windows/package), packed and then run unpacked in a folder of its
# own. Needs scripts/setup-windows.sh once.
#
# The Wine prefix (build/wine-prefix) is made on the first run and kept; one
# wineserver serves the whole run and is ended afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS="${JOBS:-$(nproc)}"

echo "== windows: configure, build"
cmake --preset windows
cmake --build --preset windows -j "${JOBS}"

echo "== windows: test under Wine"
scripts/wine-run.sh --start-server
trap 'scripts/wine-run.sh --stop-server || true' EXIT
# TAVRINK_CTEST_JUNIT: a file for ctest's results as JUnit XML
# (scripts/test.sh counts them from it). The suite packs the operator's ZIP
# itself (windows.package.pack) before it runs the package unpacked.
ctest --preset windows ${TAVRINK_CTEST_JUNIT:+--output-junit "${TAVRINK_CTEST_JUNIT}"}
