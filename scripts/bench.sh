#!/usr/bin/env bash
# Builds the bench preset and runs the benchmarks, each of which measures the
# module side by side with its reference in one run, at a base size and at
# 10 and 100 times that. Prints each benchmark's own output, then one table
# of every ratio with its goal from their JSON output (bench/summary.py;
# docs/performance.md explains the rows), and exits with 1 when a goal was
# missed or a benchmark failed.
#
#   scripts/bench.sh [roster] [member] [step] [first] [check] [report]
#                                                            (default: all)
#
# With "first", and a Windows build (scripts/test-windows.sh made one), the
# DLL's first call of the largest day is timed under Wine too, beside the
# Linux module's, and printed after the table (no goal: the emulator's own
# cost is in it).
#
# BUILD_DIR (default build/bench) is the build folder; BENCH_DIR (default
# /tmp) is where the generated files are written, some 200 MiB at most
# (the member benchmark's 1,000,000 members, the report benchmark's days of
# 500,000 investors). The member benchmark's peer, pugixml, is installed by
# scripts/setup.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build/bench}"
BENCH_DIR="${BENCH_DIR:-/tmp}"

benches=("$@")
[ "${#benches[@]}" -gt 0 ] || benches=(roster member step first check report)
targets=()
for b in "${benches[@]}"; do
  case "$b" in
    roster) targets+=(tavrink_roster_load_bench) ;;
    member) targets+=(tavrink_member_load_bench) ;;
    step) targets+=(tavrink_step_bench) ;;
    first) targets+=(tavrink_first_call_bench) ;;
    check) targets+=(tavrink_check_bench) ;;
    report) targets+=(tavrink_report_bench) ;;
    *) echo "usage: $0 [roster] [member] [step] [first] [check] [report]" >&2; exit 2 ;;
  esac
done

cmake --preset bench -B "${BUILD_DIR}" >/dev/null
cmake --build "${BUILD_DIR}" -j "$(nproc)" --target "${targets[@]}" >/dev/null

out="$(mktemp -d)"
trap 'rm -rf "${out}"' EXIT
results=()
for t in "${targets[@]}"; do
  echo "== ${t}"
  "${BUILD_DIR}/bin/${t}" --dir "${BENCH_DIR}" \
    --benchmark_out="${out}/${t}.json" --benchmark_out_format=json
  results+=("${out}/${t}.json")
  echo
done

echo "== all ratios: $(nproc) cores ($(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')), $(date +%F)"
echo
summary=0
python3 bench/summary.py "${results[@]}" || summary=$?

# The largest day's first call of the DLL under Wine, beside the Linux
# module's, each the median of 5 in one program (bench/first_call_main.cc).
if [[ " ${benches[*]} " == *" first "* ]] &&
  [ -x build/windows/bin/tavrink_first_call.exe ]; then
  echo
  echo "== the largest day's first call: Linux and the DLL under Wine"
  cmake --build "${BUILD_DIR}" --target tavrink_first_call >/dev/null
  day="$(mktemp -d "${BENCH_DIR}/tavrink_first_call.XXXXXX")"
  trap 'rm -rf "${out}" "${day}"' EXIT
  "${BUILD_DIR}/bin/tavrink_first_call_bench" --write-largest-day "${day}"
  linux="$("${BUILD_DIR}/bin/tavrink_first_call" "${BUILD_DIR}/bin/tavrink.so" "${day}/day.ini" 5)"
  wine="$(scripts/wine-run.sh build/windows/bin/tavrink_first_call.exe \
    build/windows/bin/tavrink.dll "${day}/day.ini" 5 | tr -d '\r')"
  echo "first TimeCall, largest day: Linux ${linux} ms, the DLL under Wine ${wine} ms"
fi
exit "${summary}"
