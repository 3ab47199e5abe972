#!/bin/sh
# run_with_scalesim.sh [--under WINE] SCALESIM ADDRESS [SCALESIM OPTION...] -- COMMAND...
# Runs COMMAND (a Windows program under Wine) while a scale emulator serves ADDRESS, and returns
# COMMAND's status. SCALESIM is a native program, or with --under a Windows one run by WINE. The
# emulator stops on its own after a minute at the latest; its output goes to scalesim-ADDRESS.log.
set -u
under=""
if [ "$1" = "--under" ]; then under=$2; shift 2; fi
scalesim=$1 address=$2
shift 2
options=""
while [ $# -gt 0 ] && [ "$1" != "--" ]; do options="$options $1"; shift; done
shift
log="scalesim-$address.log"
start() {
  # shellcheck disable=SC2086
  $under "$scalesim" --scale "$address" --no-broadcast --no-section --quiet --run-for 60 $options >"$log" 2>&1 &
  sim=$!
}
# Ready once it says so. An emulator that ended first found the address taken (another test run
# holds it for a moment): it starts again, for up to 30 seconds.
start
tries=0
while ! grep -q "ready:" "$log" 2>/dev/null && [ $tries -lt 300 ]; do
  if ! kill -0 "$sim" 2>/dev/null; then
    wait "$sim" 2>/dev/null
    start
  fi
  sleep 0.1
  tries=$((tries + 1))
done
"$@"
status=$?
kill "$sim" 2>/dev/null
wait "$sim" 2>/dev/null
exit $status
