#!/usr/bin/env bash
# The firmware benchmark side by side in one run:
#   1. a 3 MiB main firmware download through SDK_ExecTask and a bare UDP stop-and-wait loop with the
#      same packets, against the same emulated scale over loopback, and their ratio;
#   2. peak resident memory of the library's process alone (the scale is a separate scalesim
#      program) for a 3 MiB download and for a 200 KiB one: the difference is what the file costs.
# Usage: bench/run_firmware_bench.sh [BUILD_DIR]   (default build; built with scripts/build.sh first)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
bench=$build_dir/bench/bench_firmware_transfer
sim=$build_dir/tools/scalesim/scalesim
for program in "$bench" "$sim"; do
  [ -x "$program" ] || { echo "missing $program: build first (scripts/build.sh)"; exit 1; }
done

echo "== 1. main firmware download: SDK_ExecTask vs bare UDP loop (3 MiB, 5 rounds)"
"$bench" 3145728 5

echo
echo "== 2. peak RSS of the library's process (scalesim runs apart)"
address=127.93.0.$((1 + $$ % 250))
"$sim" --scale "$address" --no-broadcast --no-section --quiet &
sim_pid=$!
trap 'kill $sim_pid 2>/dev/null || true' EXIT
sleep 0.5
for bytes in 204800 3145728; do
  rss=$(/usr/bin/time -v "$bench" --task-only "$address" "$bytes" 2>&1 >/dev/null |
        sed -n 's/.*Maximum resident set size (kbytes): \([0-9]*\).*/\1/p')
  echo "  $bytes bytes: peak RSS $rss KiB"
done
