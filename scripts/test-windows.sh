#!/usr/bin/env bash
# Builds scalink.dll for Windows (scripts/build-windows.sh) and runs the Windows checks and unit suites
# through ctest under Wine. Arguments: x64, x86 or both (default: both). Installs what is missing
# (scripts/setup-windows.sh: the cross compilers, wine64 for x64, wine32:i386 for x86).
set -euo pipefail
cd "$(dirname "$0")/.."
arches=("$@")
[[ ${#arches[@]} -gt 0 ]] || arches=(x64 x86)

scripts/setup-windows.sh "${arches[@]}"

# Wine without a display, in a prefix of our own; wineserver started first so that no helper process
# started during ctest inherits (and holds open) its output pipe.
export WINEDEBUG=-all
export WINEPREFIX=${WINEPREFIX:-$PWD/build-windows-wineprefix}
export WINEDLLOVERRIDES="mscoree,mshtml="
# Every Wine step has a time limit. A wineserver left over from an earlier run in this prefix (a
# killed run, say) is ended first: its helper processes may hold the output pipe of a run long gone.
quiet() { timeout "$@" </dev/null >/dev/null 2>&1 || true; }
quiet 30 wineserver -k
trap 'timeout 30 wineserver -k >/dev/null 2>&1 || true' EXIT
if [[ ! -f $WINEPREFIX/system.reg ]]; then quiet 300 wineboot -i; fi
quiet 30 wineserver -p  # persistent: one server for every test program
quiet 120 wine cmd /c exit
# A program that crashes fails its test at once. No debugger is started (a winedbg attached to a
# process that crashed while exiting held it, and the test, until the test's time limit): Wine prints
# its one line "Unhandled page fault ... at address ..." and ends the process. No crash dialog either.
aedebug='HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug'
# Chinese text in the label suites asks for SimSun (宋体): WenQuanYi Micro Hei stands in for it.
fonts='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes'
for view in 64 32; do
  quiet 60 wine reg add "$aedebug" /v Debugger /t REG_SZ /d none /f /reg:$view
  for face in SimSun 宋体; do quiet 60 wine reg add "$fonts" /v "$face" /d 'WenQuanYi Micro Hei' /f /reg:$view; done
done
quiet 60 wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f

# The tests that run tasks need a scale: the emulator of the Linux build (scripts/test.sh builds it).
native=(-DSCALINK_NATIVE_SCALESIM=)
if [[ -x ${NATIVE_BUILD_DIR:-build}/tools/scalesim/scalesim ]]; then
  native=(-DSCALINK_NATIVE_SCALESIM="$PWD/${NATIVE_BUILD_DIR:-build}/tools/scalesim/scalesim")
fi

# A failed test runs once more: under heavy load Wine now and then kills a test program with SIGKILL
# after its work is done (about 3 in 2000 stressed runs of the lifecycle tests). A test that fails
# twice fails the run; ctest's output shows every first failure.
status=0
for arch in "${arches[@]}"; do
  scripts/build-windows.sh "$arch" -- -DSCALINK_WERROR=ON -DSCALINK_WINDOWS_UNIT_SUITES=ON "${native[@]}"
  timeout 1800 ctest --test-dir "build-windows-$arch" --output-on-failure -j "${JOBS:-2}" --timeout 300 \
    --repeat until-pass:2 </dev/null || status=1
done
exit $status
