#!/usr/bin/env bash
# The PLU HTTP cache next to the PLU data cache of the same 20000-row file, in one run:
#   1. rows per second of CPU time (Google Benchmark), both caches interleaved;
#   2. instructions per row (valgrind --tool=callgrind): a 20000-row build minus an empty one.
# Usage: bench/run_http_cache_bench.sh [BUILD_DIR]   (default build; built with scripts/build.sh first)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
bench=$build_dir/bench/bench_http_cache
[ -x "$bench" ] || { echo "missing $bench: build first (scripts/build.sh)"; exit 1; }

echo "== 1. PLU HTTP cache and PLU data cache, 20000 rows"
"$bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true

echo
echo "== 2. instructions per row (callgrind)"
if command -v valgrind >/dev/null; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  instructions() {
    valgrind --tool=callgrind --callgrind-out-file="$work/out.$1.$2" "$bench" --once "$1" "$2" 2>&1 |
      sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
  }
  for kind in http data; do
    full=$(instructions 20000 $kind)
    empty=$(instructions 0 $kind)
    echo "  $kind cache: 20000 rows $full instructions; no rows $empty; per row $(( (full - empty) / 20000 ))"
  done
else
  echo "  valgrind is not installed"
fi
