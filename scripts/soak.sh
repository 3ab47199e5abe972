#!/usr/bin/env bash
# The long soak: pushes and pulls PLUs (20000 by default), a hotkey table, notes and a label
# (examples/price_label.txt) through an emulated scale whose network loses 10 % of the datagrams each
# way, sends 5 % of the answers twice and damages 1 % of the frames (a header byte or a data byte,
# each way), with a fixed seed, and pushes a 3 MiB firmware of random bytes through the same faults.
# Then checks that what came back equals what was sent, record
# for record (line for line for the label; for the firmware, 1 KiB chunk for chunk of what the
# emulator holds, and its MD5), and prints the figures. Exits non-zero on any difference.
#   scripts/soak.sh [PLUS] [SEED]
# Uses the built tools in ${BUILD_DIR:-build} (scripts/build.sh first).
set -euo pipefail
cd "$(dirname "$0")/.."
plus=${1:-20000}
seed=${2:-19}
bin=${BUILD_DIR:-build}/tools
addr=127.0.19.1
work=$(mktemp -d)
sim_pids=()
cleanup() { for pid in "${sim_pids[@]}"; do kill "$pid" 2>/dev/null; done; wait 2>/dev/null || true; rm -rf "$work"; }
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

damage=()
for side in answer request; do
  for offset in 9 20; do damage+=(--fault "corrupt=$offset,chance=0.0025,$side"); done
done
# Starts an emulated scale at address $1 with the faults that follow; its dump (what it holds, the
# firmware beside its MD5) goes to $work/dump/$1.
start_scale() {
  local at=$1
  shift
  "$bin/scalesim/scalesim" --scale "$at" --no-broadcast --no-section --quiet --seed "$seed" "$@" \
    --dump "$work/dump" > "$work/scalesim-$at.log" 2>&1 &
  sim_pids+=($!)
}
start_scale "$addr" --fault "loss=0.10,dup=0.05" "${damage[@]}"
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

label=examples/price_label.txt
# The number the label definition gives itself (its LableNo column), under which it is pulled back.
label_no=$(awk -F'\t' 'NR == 1 { for (i = 1; i <= NF; i++) if ($i == "LableNo") c = i } NR == 2 { print $c; exit }' "$label")
firmware_bytes=$((3 << 20))
python3 -c 'import random, sys; sys.stdout.buffer.write(random.Random(int(sys.argv[1])).randbytes(int(sys.argv[2])))' \
  "$seed" "$firmware_bytes" > "$work/ZEL_RV2_SOAK.ZEL"

# Data rows without the header (and a byte-order mark), one per line, with the key column first.
rows() { tail -n +2 "$1" | tr -d '\r' | sed 's/^\xEF\xBB\xBF//'; }

# Lines of a file prefixed by their number, as keyed rows for counting (the label's lines have no key).
numbered() { tr -d '\r' < "$1" | awk '{ printf "%d\t%s\n", NR, $0 }'; }
# The file in 1 KiB chunks, one a line: number and the chunk in hexadecimal.
chunks() { od -An -v -tx1 -w1024 "$1" | tr -d ' ' | awk '{ printf "%d\t%s\n", NR, $0 }'; }

# Counts the rows of $work/sent and $work/pulled (key first, sorted) and prints the kind's line.
# Keys that came back with other values are altered; keys missing or added are lost or extra, and a
# key that came back more than once is extra too.
compare() {
  local kind=$1 ms=$2
  cut -f1 "$work/sent" | sort -u > "$work/sent.keys"
  cut -f1 "$work/pulled" | sort -u > "$work/pulled.keys"
  local lost extra altered
  lost=$(comm -23 "$work/sent.keys" "$work/pulled.keys" | wc -l)
  extra=$(( $(comm -13 "$work/sent.keys" "$work/pulled.keys" | wc -l) + $(wc -l < "$work/pulled") - $(wc -l < "$work/pulled.keys") ))
  altered=$(comm -23 "$work/sent" "$work/pulled" | cut -f1 | sort -u | comm -12 - "$work/pulled.keys" | wc -l)
  printf '%-8s %8d %8d %8d %8d %8d %8d\n' "$kind" "$(wc -l < "$work/sent")" "$(wc -l < "$work/pulled")" \
    "$lost" "$extra" "$altered" "$ms"
  [ "$lost" -eq 0 ] && [ "$extra" -eq 0 ] && [ "$altered" -eq 0 ] || status=1
}

since() { echo $(( ($(date +%s%N) - $1) / 1000000 )); }

status=0
printf '%-8s %8s %8s %8s %8s %8s %8s\n' kind sent pulled lost extra altered ms
for kind in plu hotkey note1; do
  start=$(date +%s%N)
  "$bin/cli/scalink" push "$addr" "$kind" "$work/$kind.txt" --quiet >/dev/null
  "$bin/cli/scalink" pull "$addr" "$kind" "$work/$kind.pulled.txt" --quiet >/dev/null
  ms=$(since "$start")
  rows "$work/$kind.txt" | sort > "$work/sent"
  rows "$work/$kind.pulled.txt" | sort > "$work/pulled"
  compare "$kind" "$ms"
done

# The label: format, background picture and label file go down; the label file comes back.
start=$(date +%s%N)
: > "$work/label.pulled.txt"
"$bin/cli/scalink" push "$addr" label "$label" --quiet >/dev/null &&
  "$bin/cli/scalink" pull "$addr" label "$label_no" "$work/label.pulled.txt" --quiet >/dev/null ||
  echo "label: the push or the pull failed"
ms=$(since "$start")
numbered "$label" | sort > "$work/sent"
numbered "$work/label.pulled.txt" | sort > "$work/pulled"
compare label "$ms"

# The firmware goes down only (named as the main program must be: ZEL_RV2_*.ZEL); the emulator
# keeps it once its MD5 checks out and dumps it, after a quiet moment, beside the MD5 of what it holds.
start=$(date +%s%N)
"$bin/cli/scalink" push "$addr" firmware "$work/ZEL_RV2_SOAK.ZEL" --quiet >/dev/null || echo "firmware: the push failed"
ms=$(since "$start")
held=$work/dump/$addr/firmware/firmware.bin
sent_md5=$(md5sum < "$work/ZEL_RV2_SOAK.ZEL" | cut -d' ' -f1)
for _ in $(seq 100); do
  [ -s "$held.md5" ] && [ "$(cut -d' ' -f1 "$held.md5")" = "$sent_md5" ] && break
  sleep 0.1
done
chunks "$work/ZEL_RV2_SOAK.ZEL" | sort > "$work/sent"
if [ -s "$held" ]; then chunks "$held" | sort > "$work/pulled"; else : > "$work/pulled"; fi
compare firmware "$ms"
held_md5=$( [ -s "$held.md5" ] && cut -d' ' -f1 "$held.md5" || echo none)
echo "firmware MD5: sent $sent_md5, the emulator holds $held_md5"
[ "$held_md5" = "$sent_md5" ] || status=1
exit $status
