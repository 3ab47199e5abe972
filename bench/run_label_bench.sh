#!/usr/bin/env bash
# The label benchmarks side by side in one run:
#   1. a whole label (format, background picture, label file: three SDK_ExecTask tasks) pushed to an
#      emulated scale, and a bare UDP stop-and-wait loop with the very same packets, and their ratio;
#   2. the background of an 80 x 60 mm label with 50 background rows painted and packed, per label
#      (Google Benchmark, CPU time), and the packing alone of a 640 x 480 picture.
# Usage: bench/run_label_bench.sh [BUILD_DIR]   (default build; built with scripts/build.sh first)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
push=$build_dir/bench/bench_label_push
background=$build_dir/bench/bench_label_background
for program in "$push" "$background"; do
  [ -x "$program" ] || { echo "missing $program: build first (scripts/build.sh)"; exit 1; }
done

echo "== 1. label push: three SDK_ExecTask tasks vs bare UDP loop (9 rounds)"
"$push" 9

echo
echo "== 2. background of an 80 x 60 mm label with 50 rows, painted and packed"
"$background" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
