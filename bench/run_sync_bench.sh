#!/usr/bin/env bash
# scalink sync side by side with the sends it replaces, against one emulated scale that answers
# every request after 2 ms and already holds 20000 PLUs, for a file with 1 % of its rows changed
# (200) and 0.5 % removed (100):
#   sync       scalink sync ADDRESS plu changed.txt (state, identity, row count, the 100 deletes and
#              one task of the 200 rows)
#   changes    the same changes sent by hand: one task of just the 200 rows, then the 100 deletes
#              (host_plu_changes, public API)
#   everything the whole file of 20000 rows pushed again (host_plu_changes)
# Each is a separate program run, timed from outside (process start included for all three); the
# rounds take turns, and the scale is brought back to the 20000 rows before each. Medians of the
# times, and medians of each round's ratios: sync/changes (goal <= 1.2), everything/sync (goal >= 40)
# and, for reference, everything/changes (the same deletes bound what a sync can reach).
# Usage: bench/run_sync_bench.sh [BUILD_DIR] [ROUNDS]   (default build, 3 rounds)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
rounds=${2:-3}
scalink=$build/tools/cli/scalink
host=$build/bench/host_plu_changes
scalesim=$build/tools/scalesim/scalesim
for program in "$scalink" "$host" "$scalesim"; do
  [ -x "$program" ] || { echo "missing $program: build first (scripts/build.sh)"; exit 1; }
done
work=$(mktemp -d)
sim=
cleanup() {
  [ -n "$sim" ] && kill "$sim" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A free section 127.X.Y.0/24, so that the run never meets other scales.
scale="127.$(( RANDOM % 200 + 20 )).$(( RANDOM % 250 + 1 )).1"
"$scalesim" --first "$scale" --count 1 --quiet --no-broadcast --plu-storage 30000 --fault delay=2 \
  > "$work/sim.log" 2>&1 &
sim=$!
for _ in $(seq 100); do grep -q ready "$work/sim.log" && break; sleep 0.1; done
grep -q ready "$work/sim.log" || { echo "scalesim did not start:"; cat "$work/sim.log"; exit 1; }
# Waits for a scale that answers at once on loopback: short, with tries to spare.
printf '[System]\nGetDeviceTimeOut=500\nGetDeviceTryCount=3\nSyncTimeOut=1000\nSyncTryCount=5\n' > "$work/config.ini"
export SCALINK_CONFIG=$work/config.ini

# The shipped sample grown to 20000 rows; every 100th row with another price (200 rows), every
# 200th from the 50th on removed (100 rows); the changed rows, and the removed rows' numbers.
python3 - "$work" <<'PY'
import sys
work = sys.argv[1]
lines = open("examples/plu_sample.txt", encoding="utf-8-sig", newline="").read().split("\r\n")
header, rows = lines[0], [l for l in lines[1:] if l]
price = header.split("\t").index("UnitPrice")
full, changed, sent, removed = [], [], [], []
for i in range(20000):
    values = rows[i % len(rows)].split("\t")
    values[0] = str(i + 1)
    full.append("\t".join(values))
    if i % 200 == 50:
        removed.append(str(i + 1))
        continue
    if i % 100 == 0:
        values[price] = "%.2f" % (float(values[price]) + 1)
        sent.append("\t".join(values))
    changed.append("\t".join(values))
def write(name, body):
    with open(f"{work}/{name}", "w", encoding="utf-8-sig", newline="") as f:
        f.write(header + "\r\n" + "".join(l + "\r\n" for l in body))
write("plu.txt", full)
write("changed.txt", changed)
write("sent.txt", sent)
# What the hand-sent changes undo: the removed rows and the changed rows as they were.
write("restore.txt", [full[int(n) - 1] for n in removed] + [full[i] for i in range(0, 20000, 100)])
open(f"{work}/removed.txt", "w").write("\n".join(removed) + "\n")
PY

now() { date +%s.%N; }
# seconds COMMAND...: the wall time of one run (it must succeed)
seconds() {
  local start end
  start=$(now)
  "$@" > "$work/last.out" 2>&1 || { echo "failed: $*"; cat "$work/last.out"; exit 1; }
  end=$(now)
  echo "$end - $start" | bc -l
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
run_sync() { "$scalink" sync "$scale" plu "$1" --state "$work/state.db" --quiet; }

echo "load before the run: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
echo "loading 20000 PLUs (the scale answers after 2 ms) ..."
run_sync "$work/plu.txt"
: > "$work/sync.times"; : > "$work/changes.times"; : > "$work/everything.times"
for round in $(seq "$rounds"); do
  seconds run_sync "$work/changed.txt" >> "$work/sync.times"
  run_sync "$work/plu.txt"                                                   # back to the 20000 rows
  seconds "$host" "$scale" "$work/sent.txt" "$work/removed.txt" >> "$work/changes.times"
  "$host" "$scale" "$work/restore.txt" > /dev/null                       # back again (the state holds)
  seconds "$host" "$scale" "$work/plu.txt" >> "$work/everything.times"
  echo "  round $round: sync $(tail -1 "$work/sync.times") s, changes by hand $(tail -1 "$work/changes.times") s," \
       "everything $(tail -1 "$work/everything.times") s"
done
sync_s=$(median < "$work/sync.times")
changes_s=$(median < "$work/changes.times")
everything_s=$(median < "$work/everything.times")
"$scalink" sync "$scale" plu "$work/plu.txt" --state "$work/state.db" --verify --quiet \
  || { echo "the scale does not hold the 20000 rows at the end"; exit 1; }
# Ratios within each round (its three runs side by side), then their medians.
paste "$work/sync.times" "$work/changes.times" "$work/everything.times" > "$work/rounds"
ratio() { awk "{ print $1 }" "$work/rounds" | median; }
printf '  %-50s %8.3f s\n' "sync (200 changed, 100 removed)" "$sync_s" \
  "the same changes by hand (200 rows + 100 deletes)" "$changes_s" "all 20000 rows pushed again" "$everything_s"
echo "  medians of the rounds' ratios:"
printf '  %-50s %8.2f (goal <= 1.2)\n' "sync / changes by hand" "$(ratio '$1 / $2')"
printf '  %-50s %8.1f (goal >= 40)\n' "everything / sync" "$(ratio '$3 / $1')"
printf '  %-50s %8.1f (the most a sync could reach)\n' "everything / changes by hand" "$(ratio '$3 / $2')"
echo "load after the run: $(cut -d' ' -f1-3 /proc/loadavg)"
