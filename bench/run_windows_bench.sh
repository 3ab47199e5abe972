#!/usr/bin/env bash
# The PLU download under Wine, side by side: 20000 rows through scalink.dll and a bare Winsock
# stop-and-wait loop of the same packets, both Windows programs against the same native emulator.
# Usage: bench/run_windows_bench.sh [x64|x86] [ROWS] [ROUNDS] [ONLY]   (defaults x64, 20000, 5)
#   ONLY = dll, blocking or non-blocking: that side alone; with STRACE=1 under strace -c -f (the
#   system calls of the whole Wine process tree, wineserver's requests included).
# Needs build/ (the Linux build: scalesim) and build-windows-<arch>/ (scripts/build-windows.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
arch=${1:-x64} rows=${2:-20000} rounds=${3:-5} only=${4:-}
bench=$PWD/build-windows-$arch/bench_wine_download.exe
scalesim=$PWD/${NATIVE_BUILD_DIR:-build}/tools/scalesim/scalesim
for program in "$bench" "$scalesim"; do
  [[ -x $program ]] || { echo "missing $program: build first"; exit 1; }
done
wine=wine
[[ $arch == x64 && -x /usr/lib/wine/wine64 ]] && wine=/usr/lib/wine/wine64

export WINEDEBUG=-all
export WINEPREFIX=${WINEPREFIX:-$PWD/build-windows-wineprefix}
export WINEDLLOVERRIDES="mscoree,mshtml="
work=$(mktemp -d)
# A loopback network of its own, away from the fixed addresses of the tests.
address=127.$((160 + RANDOM % 64)).$((RANDOM % 256)).180
trap 'kill "$sim" 2>/dev/null; wait "$sim" 2>/dev/null; rm -rf "$work"' EXIT
# Device number 0: the data cache's packets carry 0, so both sides send the same bytes.
"$scalesim" --scale "$address" --no-broadcast --no-section --quiet --device-no 00000000 --run-for 3600 &
sim=$!
tries=0
while ! ss -lun 2>/dev/null | grep -q "$address:7001" && [[ $tries -lt 50 ]]; do sleep 0.1; tries=$((tries + 1)); done

# The program beside its DLL, in a folder of its own (the DLL logs beside itself).
cp "$bench" "$PWD/build-windows-$arch/scalink.dll" "$work/"
echo "== PLU download under Wine ($arch): scalink.dll vs bare Winsock loop ($rows rows, $rounds rounds)"
trace=()
[[ ${STRACE:-} == 1 && -n $only ]] && trace=(strace -c -f -o "$work/strace.txt")
(cd "$work" && "${trace[@]}" "$wine" ./bench_wine_download.exe "$address" "$rows" "$rounds" $only)
if [[ ${#trace[@]} -gt 0 ]]; then sed -n '1,25p;$p' "$work/strace.txt"; fi
