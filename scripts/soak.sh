#!/usr/bin/env bash
# The full soak run: 1,000,000 timer calls over five simulated days with all
# three feeds and a reload each day, under valgrind's memcheck (no error, no
# leak) on the default build, and with AddressSanitizer and leak checking on
# the debug build. Prints memory use after the first day and at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
CALLS="${CALLS:-1000000}"

# Always built first: a binary left from an earlier tree would soak old code.
for preset in default debug; do
  cmake --preset "${preset}" >/dev/null
  cmake --build --preset "${preset}" -j "$(nproc)" --target tavrink_soak
done

echo "== soak under AddressSanitizer (debug build)"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  build/debug/bin/tavrink_soak --calls "${CALLS}" --days 5

echo "== soak under valgrind memcheck (default build)"
valgrind --quiet --leak-check=full --show-leak-kinds=all --errors-for-leak-kinds=all \
  --error-exitcode=9 build/default/bin/tavrink_soak --calls "${CALLS}" --days 5
