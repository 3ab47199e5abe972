#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
#   scripts/test.sh              normal build in build/
#   SANITIZE=1 scripts/test.sh   AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/
#   TSAN=1 scripts/test.sh       ThreadSanitizer build in build-tsan/
#   scripts/test.sh --windows    also the Windows DLLs and their suites under Wine (scripts/test-windows.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
windows=0
if [ "${1:-}" = "--windows" ] || [ "${WINDOWS:-0}" = 1 ]; then windows=1; fi
scripts/setup.sh

# Warnings are errors here and in CI; a packager's build leaves them warnings (SCALINK_WERROR=OFF).
args=(-DSCALINK_WERROR=ON)
build_dir=build
if [ "${SANITIZE:-0}" = 1 ]; then
  args+=(-DSCALINK_SANITIZE=ON); build_dir=build-asan
elif [ "${TSAN:-0}" = 1 ]; then
  args+=(-DSCALINK_TSAN=ON); build_dir=build-tsan
fi
BUILD_DIR=$build_dir scripts/build.sh "${args[@]}"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$build_dir" --output-on-failure -j "${JOBS:-$(nproc)}" --timeout 600
if [ "$windows" = 1 ]; then scripts/test-windows.sh; fi
