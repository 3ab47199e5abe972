#!/usr/bin/env bash
# The PLU benchmarks side by side in one run:
#   1. a 20000-PLU download through SDK_ExecTask and a bare UDP stop-and-wait loop with the same
#      528-byte packets, against the same emulated scale over loopback, and their ratio;
#   2. the PLU data cache of 20000 rows: rows per second (Google Benchmark, CPU time);
#   3. instructions per cached row (valgrind --tool=callgrind): a 20000-row build minus an empty one.
# Usage: bench/run_plu_bench.sh [BUILD_DIR]   (default build; built with scripts/build.sh first)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
transfer=$build_dir/bench/bench_plu_transfer
cache=$build_dir/bench/bench_plu_cache
for program in "$transfer" "$cache"; do
  [ -x "$program" ] || { echo "missing $program: build first (scripts/build.sh)"; exit 1; }
done

echo "== 1. download: SDK_ExecTask vs bare UDP loop (20000 rows, 5 rounds)"
"$transfer" 20000 5

echo
echo "== 2. PLU data cache, 20000 rows"
"$cache" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true

echo
echo "== 3. instructions per cached row (callgrind)"
if command -v valgrind >/dev/null; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  instructions() {
    valgrind --tool=callgrind --callgrind-out-file="$work/out.$1" "$cache" --once "$1" 2>&1 |
      sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
  }
  full=$(instructions 20000)
  empty=$(instructions 0)
  echo "  20000 rows: $full instructions; no rows: $empty"
  echo "  per row: $(( (full - empty) / 20000 ))"
else
  echo "  valgrind is not installed"
fi
