#!/usr/bin/env bash
# Builds the module and the host program (Linux, default preset) and runs
# the module on the shipped example (examples/tavrink.ini): every record it
# sends, every line it logs, and the summary.
#
#   scripts/run-example.sh                 one pass, as a table
#   scripts/run-example.sh --passes 2      any option of "tavrink-host run"
#   scripts/run-example.sh --format json   JSON lines instead of the table
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS="${JOBS:-$(nproc)}"
LOG="$(mktemp)"
trap 'rm -f "${LOG}"' EXIT

echo "building tavrink-host (build/default) ..." >&2
if ! { cmake --preset default && cmake --build --preset default -j "${JOBS}" \
         --target tavrink-host; } >"${LOG}" 2>&1; then
  cat "${LOG}" >&2
  exit 1
fi

args=("$@")
case " $* " in
  *" --format "* | *" --format="*) ;;
  *) args=(--format text "${args[@]}") ;;
esac
exec build/default/bin/tavrink-host run --config examples/tavrink.ini "${args[@]}"
