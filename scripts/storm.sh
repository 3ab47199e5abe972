#!/usr/bin/env bash
# The long lifecycle storm: 1000 cycles of tasks on 16 emulated scales stopped every way, and 100
# loads and unloads of the shared library with tasks running, under AddressSanitizer (with the leak
# checker) and under ThreadSanitizer. Each sanitizer build is made in its usual folder when missing.
#   scripts/storm.sh [asan|tsan]...     (default: both)
#   SCALINK_STORM_CYCLES=N SCALINK_STORM_LOADS=M scripts/storm.sh   (other sizes)
set -euo pipefail
cd "$(dirname "$0")/.."
export SCALINK_STORM_CYCLES=${SCALINK_STORM_CYCLES:-1000}
export SCALINK_STORM_LOADS=${SCALINK_STORM_LOADS:-100}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:suppressions=$PWD/tests/tsan.supp}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp}
export QT_QPA_PLATFORM=offscreen

kinds=("$@")
[ ${#kinds[@]} -gt 0 ] || kinds=(asan tsan)
for kind in "${kinds[@]}"; do
  case $kind in
    asan) dir=build-asan; option=-DSCALINK_SANITIZE=ON ;;
    tsan) dir=build-tsan; option=-DSCALINK_TSAN=ON ;;
    *) echo "unknown build: $kind"; exit 2 ;;
  esac
  BUILD_DIR=$dir scripts/build.sh "$option" -DSCALINK_WERROR=ON
  echo "== $kind: $SCALINK_STORM_CYCLES cycles, $SCALINK_STORM_LOADS loads"
  start=$(date +%s)
  "$dir/tests/integration_tests" --gtest_filter='LifecycleStorm.*'
  echo "== $kind: clean in $(( $(date +%s) - start )) s"
done
