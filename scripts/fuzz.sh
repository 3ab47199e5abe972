#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang's libFuzzer (plus AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs each for SECONDS (default 15), one after the
# other, starting from its seed corpus. New inputs go to build-fuzz/corpus/<target>/, crashing ones to
# build-fuzz/crashes/. Exits non-zero when any target found a crash.
#   scripts/fuzz.sh [SECONDS] [TARGET...]     e.g. scripts/fuzz.sh 3600 item_answers
#   FUZZ_ARGS="-runs=10000000" scripts/fuzz.sh 0 sttp_frame   (extra libFuzzer flags; 0 s = no time limit)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-15}
[ $# -gt 0 ] && shift
build_dir=${FUZZ_BUILD_DIR:-build-fuzz}

launcher=()
command -v ccache >/dev/null 2>&1 &&
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
CC=clang CXX=clang++ cmake -S . -B "$build_dir" -G Ninja "${launcher[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSCALINK_FUZZ=ON -DSCALINK_BUILD_TESTS=OFF -DSCALINK_BUILD_BENCH=OFF -DSCALINK_BUILD_VELLUMARK=OFF >/dev/null
cmake --build "$build_dir" --target fuzz_targets -j "${JOBS:-$(nproc)}"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$build_dir"/tests/fuzz/*_fuzzer; do targets+=("$(basename "${f%_fuzzer}")"); done
fi

export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=()
for t in "${targets[@]}"; do
  corpus=$build_dir/corpus/$t
  mkdir -p "$corpus" "$build_dir/crashes"
  echo "== $t (${seconds}s)"
  # The seeds and past crashes are read; new inputs are written to the first folder only.
  if ! "$build_dir/tests/fuzz/${t}_fuzzer" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 \
      -print_final_stats=1 -artifact_prefix="$build_dir/crashes/$t-" ${FUZZ_ARGS:-} \
      "$corpus" "tests/fuzz/corpus/$t" $( [ -d "tests/fuzz/regressions/$t" ] && echo "tests/fuzz/regressions/$t" ) \
      > "$build_dir/$t.log" 2>&1; then
    failed+=("$t")
    tail -40 "$build_dir/$t.log"
  fi
  grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$build_dir/$t.log" | tr '\n' ' '; echo
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "crashes in: ${failed[*]} (inputs in $build_dir/crashes/)"
  exit 1
fi
echo "fuzz targets clean: ${targets[*]}"
