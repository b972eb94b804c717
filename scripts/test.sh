#!/usr/bin/env bash
# Checks the formatting of every tracked source file, then builds every
# preset of CMakePresets.json and runs every test suite: the Linux build, the
# sanitizer build (AddressSanitizer with leak checking,
# UndefinedBehaviorSanitizer), the benchmark and fuzz builds (built only),
# the soak run, every fuzz target for a short time, and the 32-bit Windows
# build under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS="${JOBS:-$(nproc)}"
RESULTS="$(mktemp -d)"
trap 'rm -rf "${RESULTS}"' EXIT
# Each ctest run writes its results as JUnit XML into ${RESULTS}; a failed
# run does not stop the script, so that the last line counts every suite.
ctest_failed=0

echo "== format: every tracked .cc and .h file as .clang-format has it"
git ls-files -z -- '*.cc' '*.h' ':!:build/*' |
  xargs -0 clang-format --dry-run --Werror

# Every configure preset is built below: a new one must be added here.
python3 - default debug bench fuzz windows <<'PY'
import json, sys
names = sorted(p["name"] for p in json.load(open("CMakePresets.json"))["configurePresets"])
if names != sorted(sys.argv[1:]):
    sys.exit("CMakePresets.json has %s; scripts/test.sh builds %s" % (names, sorted(sys.argv[1:])))
PY

for preset in default debug; do
  echo "== ${preset}: configure, build, test"
  cmake --preset "${preset}"
  cmake --build --preset "${preset}" -j "${JOBS}"
  ctest --preset "${preset}" -j "${JOBS}" \
    --output-junit "${RESULTS}/${preset}.xml" || ctest_failed=1
done

# The presets whose tests run elsewhere or not at all: each builds whole
# (the benchmarks are run by scripts/bench.sh, the fuzz targets below).
for preset in bench fuzz; do
  echo "== ${preset}: configure, build"
  cmake --preset "${preset}"
  cmake --build --preset "${preset}" -j "${JOBS}"
done

echo "== soak: a million timer calls under ASan and under valgrind"
bash scripts/soak.sh

echo "== fuzz: every target for a short time (scripts/fuzz.sh 600 for the full run)"
bash scripts/fuzz.sh "${FUZZ_SECONDS:-20}"

echo "== windows: the 32-bit DLL and its suite under Wine"
TAVRINK_CTEST_JUNIT="${RESULTS}/windows.xml" bash scripts/test-windows.sh ||
  ctest_failed=1

# The test cases of the default, debug and Windows ctest runs, passed and
# failed (a case that did not run counts as failed), in the form CI reads.
python3 - "${RESULTS}" <<'PY'
import glob, sys, xml.etree.ElementTree as ET
passed = failed = 0
for path in sorted(glob.glob(sys.argv[1] + "/*.xml")):
    for case in ET.parse(path).getroot().iter("testcase"):
        if case.get("status") == "run":
            passed += 1
        elif case.get("status") != "disabled":
            failed += 1
print("suites: %d passed, %d failed" % (passed, failed))
sys.exit(1 if failed else 0)
PY
exit "${ctest_failed}"
