#!/usr/bin/env bash
# Builds scalink.dll for Windows (scripts/build-windows.sh) and runs the Windows checks and unit suites
# through ctest under Wine. Arguments: x64, x86 or both (default: both). Installs Wine when missing
# (wine64 for x64; wine32:i386, after adding the i386 architecture, for x86).
set -euo pipefail
cd "$(dirname "$0")/.."
arches=("$@")
[[ ${#arches[@]} -gt 0 ]] || arches=(x64 x86)

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
install() { "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$@" >&2; }
installed wine64 && installed wine || install wine64 wine
installed googletest || install googletest
if [[ " ${arches[*]} " == *" x86 "* ]] && ! installed wine32:i386; then
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${sudo[@]}" dpkg --add-architecture i386
    "${sudo[@]}" apt-get update >&2
  fi
  install wine32:i386
fi

# Wine without a display, in a prefix of our own; wineserver started first so that no helper process
# started during ctest inherits (and holds open) its output pipe.
export WINEDEBUG=-all
export WINEPREFIX=${WINEPREFIX:-$PWD/build-windows-wineprefix}
export WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
if [[ ! -d $WINEPREFIX ]]; then wineboot -i </dev/null >/dev/null 2>&1 || true; fi
wineserver -p 2>/dev/null || true  # one already running (persistent) will do
wine cmd /c exit </dev/null >/dev/null 2>&1 || true
# A program that crashes fails its test at once. No debugger is started (a winedbg attached to a
# process that crashed while exiting held it, and the test, until the test's time limit): Wine prints
# its one line "Unhandled page fault ... at address ..." and ends the process. No crash dialog either.
aedebug='HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug'
for view in 64 32; do
  wine reg add "$aedebug" /v Debugger /t REG_SZ /d none /f /reg:$view </dev/null >/dev/null 2>&1 || true
done
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f </dev/null >/dev/null 2>&1 || true

# The tests that run tasks need a scale: the emulator of the Linux build (scripts/test.sh builds it).
native=(-DSCALINK_NATIVE_SCALESIM=)
if [[ -x ${NATIVE_BUILD_DIR:-build}/tools/scalesim/scalesim ]]; then
  native=(-DSCALINK_NATIVE_SCALESIM="$PWD/${NATIVE_BUILD_DIR:-build}/tools/scalesim/scalesim")
fi

status=0
for arch in "${arches[@]}"; do
  scripts/build-windows.sh "$arch" -- -DSCALINK_WERROR=ON "${native[@]}"
  timeout 1800 ctest --test-dir "build-windows-$arch" --output-on-failure -j "${JOBS:-2}" --timeout 300 \
    </dev/null || status=1
done
exit $status
