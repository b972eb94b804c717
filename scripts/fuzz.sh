#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan, UBSan) and runs each for a set
# time, starting from its seed corpus in fuzz/corpus/<target>. New inputs go
# to build/fuzz/corpus/<target>; a finding stops the run and leaves its input
# in build/fuzz/findings/.
#
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]     (default 600, all)
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_PER_TARGET="${1:-600}"
shift || true

cmake --preset fuzz >/dev/null
targets=("$@")
if [ "${#targets[@]}" -eq 0 ]; then
  mapfile -t targets < <(ls fuzz/corpus)
fi
cmake --build --preset fuzz -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

mkdir -p build/fuzz/findings
for t in "${targets[@]}"; do
  echo "== fuzz_${t}: ${SECONDS_PER_TARGET} s"
  mkdir -p "build/fuzz/corpus/${t}"
  build/fuzz/bin/"fuzz_${t}" -max_total_time="${SECONDS_PER_TARGET}" \
    -max_len=65536 -timeout=10 -rss_limit_mb=4096 \
    -artifact_prefix="build/fuzz/findings/${t}-" \
    "build/fuzz/corpus/${t}" "fuzz/corpus/${t}" 2>&1 | grep -E "^(#[0-9]+.*DONE|Done|==[0-9]+==|SUMMARY)" || true
  if ls build/fuzz/findings/"${t}"-* >/dev/null 2>&1; then
    echo "finding for ${t}: $(ls build/fuzz/findings/"${t}"-*)"
    exit 1
  fi
done
echo "no findings"
