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
# shellcheck disable=SC2086
$under "$scalesim" --scale "$address" --no-broadcast --no-section --quiet --run-for 60 $options \
  >"scalesim-$address.log" 2>&1 &
sim=$!
# Ready once its UDP port answers to the system; give up after ten seconds (a cold Wine start).
tries=0
while ! ss -lun 2>/dev/null | grep -q "$address:7001" && [ $tries -lt 100 ]; do sleep 0.1; tries=$((tries + 1)); done
"$@"
status=$?
kill "$sim" 2>/dev/null
wait "$sim" 2>/dev/null
exit $status
