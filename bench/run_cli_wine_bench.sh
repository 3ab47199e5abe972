#!/usr/bin/env bash
# scalink push of 20000 PLUs: the Windows tool under Wine against the Linux tool, side by side in one
# run, both against the same native emulated scale, rounds alternating (the machine is shared and
# noisy: compare the two columns of one run, not runs with each other). Per round: the wall time of
# the whole command (Wine's start included) and the task's own rate from the tool's final progress
# line (from the task's start report to its last record); and what starting scalink.exe under Wine
# costs (--version).
# Usage: bench/run_cli_wine_bench.sh [ROUNDS] [x64|x86]   (default 5, x64)
#   Needs build/ (scripts/build.sh) and build-windows-<arch>/ (scripts/build-windows.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-5} arch=${2:-x64}
linux=build/tools/cli/scalink scalesim=build/tools/scalesim/scalesim windows=build-windows-$arch/scalink.exe
for program in "$linux" "$scalesim" "$windows"; do
  [[ -f $program ]] || { echo "missing $program: build first" >&2; exit 1; }
done
wine=wine
[[ $arch == x64 && -x /usr/lib/wine/wine64 ]] && wine=/usr/lib/wine/wine64
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
export WINEPREFIX=${WINEPREFIX:-$PWD/build-windows-wineprefix}

work=$(mktemp -d)
address=127.9.27.1
"$scalesim" --scale "$address" --no-broadcast --no-section --quiet &
sim=$!
trap 'kill $sim 2>/dev/null; wait $sim 2>/dev/null; rm -rf "$work"' EXIT
python3 scripts/make_plu_sample.py 20000 "$work/plu20000.txt" >/dev/null
while ! ss -lun 2>/dev/null | grep -q "$address:7001"; do sleep 0.1; done
"$wine" "$windows" --version </dev/null >/dev/null 2>&1  # Wine's helpers up before the first timing

# Prints "<wall seconds> <records per second>" of one push.
push() {
  local start end
  start=$(date +%s.%N)
  "$@" push "$address" plu "$work/plu20000.txt" </dev/null >/dev/null 2>"$work/progress.txt" ||
    { echo "push failed:" >&2; cat "$work/progress.txt" >&2; exit 1; }
  end=$(date +%s.%N)
  echo "$(echo "$end - $start" | bc) $(sed -n 's/.*, \([0-9]*\) rec\/s$/\1/p' "$work/progress.txt" | tail -1)"
}

# Wall seconds of scalink.exe --version: what starting a program under Wine costs.
start_only() {
  local start end
  start=$(date +%s.%N)
  "$wine" "$windows" --version </dev/null >/dev/null 2>&1
  end=$(date +%s.%N)
  echo "$end - $start" | bc
}

printf '%-6s %14s %14s %14s %14s %16s\n' round "linux wall s" "linux rec/s" "wine wall s" "wine rec/s" \
  "wine start s"
linux_sum=0 wine_sum=0
for round in $(seq 1 "$rounds"); do
  read -r lw lr <<<"$(push "$linux")"
  read -r ww wr <<<"$(push "$wine" "$windows")"
  ws=$(start_only)
  printf '%-6s %14.2f %14s %14.2f %14s %16.2f\n' "$round" "$lw" "$lr" "$ww" "$wr" "$ws"
  linux_sum=$(echo "$linux_sum + $lw" | bc) wine_sum=$(echo "$wine_sum + $ww" | bc)
done
echo "mean wall: linux $(echo "scale=2; $linux_sum / $rounds" | bc) s, wine $(echo "scale=2; $wine_sum / $rounds" | bc) s," \
     "wine/linux $(echo "scale=2; $wine_sum / $linux_sum" | bc)"
