#!/usr/bin/env bash
# The long soak: pushes and pulls PLUs (20000 by default), a hotkey table and notes through an
# emulated scale whose network loses 10 % of the datagrams each way, sends 5 % of the answers twice
# and damages 1 % of the frames (a header byte or a data byte, each way), with a fixed seed; then
# checks that what came back equals what was sent, record for record, and prints the figures.
#   scripts/soak.sh [PLUS] [SEED]
# Uses the built tools in ${BUILD_DIR:-build} (scripts/build.sh first).
set -euo pipefail
cd "$(dirname "$0")/.."
plus=${1:-20000}
seed=${2:-19}
bin=${BUILD_DIR:-build}/tools
addr=127.0.19.1
work=$(mktemp -d)
sim_pid=
cleanup() { [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null; wait 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

# Adaptive resends (a lost packet costs a few round trips, not a whole time-out) with a patience
# per packet of 12 x 100 ms: a packet lost several times in a row still gets through, and a busy
# machine's late answer is not taken for a lost one.
cat > "$work/soak.ini" <<INI
[System]
AdaptiveResend=1
SyncTimeOut=100
SyncTryCount=12
GetDeviceTimeOut=50
GetDeviceTryCount=12
INI
export SCALINK_CONFIG=$work/soak.ini

faults=(--fault "loss=0.10,dup=0.05")
for side in answer request; do
  for offset in 9 20; do faults+=(--fault "corrupt=$offset,chance=0.0025,$side"); done
done
"$bin/scalesim/scalesim" --scale "$addr" --no-broadcast --no-section --quiet --seed "$seed" "${faults[@]}" \
  > "$work/scalesim.log" 2>&1 &
sim_pid=$!
for _ in $(seq 50); do "$bin/cli/scalink" info "$addr" >/dev/null 2>&1 && break; sleep 0.1; done

scripts/make_plu_sample.py "$plus" "$work/plu.txt" >/dev/null
{
  printf 'ButtonIndex\tValue\r\n'
  for i in $(seq 0 209); do printf '%d\t%d\r\n' "$i" $(( (i * 7919) % 99999 + 1 )); done
} > "$work/hotkey.txt"
{
  printf 'LFCode\tValue\r\n'
  for i in $(seq 1 300); do printf '%d\tNote %d for the counter, line two of %d\r\n' "$i" "$i" "$i"; done
} > "$work/note1.txt"

# Data rows without the header (and a byte-order mark), one per line, with the key column first.
rows() { tail -n +2 "$1" | tr -d '\r' | sed 's/^\xEF\xBB\xBF//'; }

status=0
printf '%-8s %8s %8s %8s %8s %8s %8s\n' kind sent pulled lost extra altered ms
for kind in plu hotkey note1; do
  start=$(date +%s%N)
  "$bin/cli/scalink" push "$addr" "$kind" "$work/$kind.txt" --quiet
  "$bin/cli/scalink" pull "$addr" "$kind" "$work/$kind.pulled.txt" --quiet
  ms=$(( ($(date +%s%N) - start) / 1000000 ))
  rows "$work/$kind.txt" | sort > "$work/sent"
  rows "$work/$kind.pulled.txt" | sort > "$work/pulled"
  # Keys that came back with other values are altered; keys missing or added are lost or extra.
  cut -f1 "$work/sent" | sort -u > "$work/sent.keys"
  cut -f1 "$work/pulled" | sort -u > "$work/pulled.keys"
  lost=$(comm -23 "$work/sent.keys" "$work/pulled.keys" | wc -l)
  extra=$(( $(comm -13 "$work/sent.keys" "$work/pulled.keys" | wc -l) + $(wc -l < "$work/pulled") - $(wc -l < "$work/pulled.keys") ))
  altered=$(comm -23 "$work/sent" "$work/pulled" | cut -f1 | sort -u | comm -12 - "$work/pulled.keys" | wc -l)
  printf '%-8s %8d %8d %8d %8d %8d %8d\n' "$kind" "$(wc -l < "$work/sent")" "$(wc -l < "$work/pulled")" \
    "$lost" "$extra" "$altered" "$ms"
  [ "$lost" -eq 0 ] && [ "$extra" -eq 0 ] && [ "$altered" -eq 0 ] || status=1
done
exit $status
