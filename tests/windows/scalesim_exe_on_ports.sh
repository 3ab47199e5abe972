#!/bin/sh
# scalesim_exe_on_ports.sh LOADER WRAPPER SCALESIM_EXE SCALINK_EXE PLU_FILE PORT
# scalesim.exe serves three scales at 127.0.0.1 on UDP ports PORT, PORT+10 and PORT+20 (TCP one above
# each) and relays the section 127.0.0.255:7001 to them; scalink.exe finds all three by a search of
# the section, with their ports, and pushes PLU_FILE to each one by its port and pulls it back, byte
# for byte. Everything under Wine: LOADER runs the emulator (its log is read while it runs), WRAPPER
# the tool. Runs in the current folder.
set -u
loader=$1 wrapper=$2 scalesim=$3 scalink=$4 plus=$5 port=$6
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# shellcheck source=scales_on_ports.sh
. "$(dirname "$0")/scales_on_ports.sh"
trap stop_scales EXIT
start_scales_on_ports "$loader" "$scalesim" "$port" scalesim.log
ready=$?
cat scalesim.log
[ $ready -eq 0 ] || { echo "FAIL: scalesim.exe never served the three scales and their section"; exit 1; }

win() { "$wrapper" "$scalink" "$@"; }
win discover 127.0.0.255 --json >found.json || fail "discover exited $?"
for p in "$port" $((port + 10)) $((port + 20)); do
  grep -q "\"port\": $p," found.json || fail "discover did not find the scale on port $p"
done
[ "$(grep -c '"address": "127.0.0.1"' found.json)" -eq 3 ] || fail "discover did not find three scales at 127.0.0.1"
[ "$(grep -o '"device_no": "[0-9]*"' found.json | sort -u | wc -l)" -eq 3 ] || fail "the scales share a device number"
[ $failures -eq 0 ] || cat found.json

cp "$plus" pushed.txt
for p in "$port" $((port + 10)) $((port + 20)); do
  rm -f pulled.txt
  win push 127.0.0.1 --port "$p" plu pushed.txt >push.txt 2>&1 || { fail "push to port $p exited $?"; cat push.txt; }
  win pull 127.0.0.1 --port "$p" plu pulled.txt >pull.txt 2>&1 || { fail "pull from port $p exited $?"; cat pull.txt; }
  cmp -s pushed.txt pulled.txt || fail "the PLUs pulled from port $p differ from those pushed"
done
[ $failures -eq 0 ] && echo "3 scales found at 127.0.0.1 by their ports; $(($(wc -l <pushed.txt) - 1)) PLUs pushed and pulled back byte for byte on each"
exit $((failures > 0))
