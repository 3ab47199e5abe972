#!/bin/sh
# run_with_scalesim.sh SCALESIM ADDRESS [SCALESIM OPTION...] -- COMMAND...
# Runs COMMAND (a Windows program under Wine) while a native scale emulator serves ADDRESS, and
# returns COMMAND's status. The emulator stops on its own after a minute at the latest.
set -u
scalesim=$1 address=$2
shift 2
options=""
while [ $# -gt 0 ] && [ "$1" != "--" ]; do options="$options $1"; shift; done
shift
# shellcheck disable=SC2086
"$scalesim" --scale "$address" --no-broadcast --no-section --quiet --run-for 60 $options &
sim=$!
# Ready once its UDP port answers to the system; give up after five seconds.
tries=0
while ! ss -lun 2>/dev/null | grep -q "$address:7001" && [ $tries -lt 50 ]; do sleep 0.1; tries=$((tries + 1)); done
"$@"
status=$?
kill "$sim" 2>/dev/null
wait "$sim" 2>/dev/null
exit $status
