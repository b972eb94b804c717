#!/usr/bin/env bash
# Checks the formatting of every tracked source file, then builds and runs
# every test suite: the Linux build, the sanitizer build (AddressSanitizer
# with leak checking, UndefinedBehaviorSanitizer), the soak run, every fuzz
# target for a short time, and the 32-bit Windows build under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS="${JOBS:-$(nproc)}"
LOG="$(mktemp)"
trap 'rm -f "${LOG}"' EXIT

echo "== format: every tracked .cc and .h file as .clang-format has it"
git ls-files -z -- '*.cc' '*.h' ':!:build/*' |
  xargs -0 clang-format --dry-run --Werror

for preset in default debug; do
  echo "== ${preset}: configure, build, test"
  cmake --preset "${preset}"
  cmake --build --preset "${preset}" -j "${JOBS}"
  ctest --preset "${preset}" -j "${JOBS}" | tee -a "${LOG}"
done

echo "== soak: a million timer calls under ASan and under valgrind"
bash scripts/soak.sh

echo "== fuzz: every target for a short time (scripts/fuzz.sh 600 for the full run)"
bash scripts/fuzz.sh "${FUZZ_SECONDS:-20}"

echo "== windows: the 32-bit DLL and its suite under Wine"
bash scripts/test-windows.sh | tee -a "${LOG}"

# Every suite passed (a failure stops the script before this line): the
# total of their test cases (default, debug and Windows ctest runs), in the
# form CI reads.
total=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "${LOG}" |
  awk '{ n += $1 } END { print n + 0 }')
echo "suites: ${total} passed, 0 failed"
