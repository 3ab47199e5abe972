#!/usr/bin/env bash
# Every speed figure side by side in one run, ending with one JSON line of the figures:
#   task start      ms until SDK_GetDevicesInfo / SDK_ExecTaskA return for a scale on loopback
#   download        a 20000-PLU download vs the bare UDP stop-and-wait floor (ratio)
#   data cache      PLU cache of 20000 rows: rows/s (CPU time) and instructions per row (callgrind,
#                   SDK_GetDataCacheW alone, 20000 rows minus 1 row)
#   host CPU        user + system CPU of the host per record, 64 scales x 1000 PLUs at once; the
#                   emulator's CPU per request served
#   floors          the same push without the library (host_fleet floor: the data cache's packets
#                   sent stop-and-wait): a thread and a blocking socket per scale, the library's own
#                   model, and for reference one thread multiplexing every socket (epoll); the
#                   library's CPU per record over the thread floor's (ratio). Library and floors run
#                   in turn, three times each, against the same emulator; medians.
#   fleet           250 scales x 1000 PLUs at once vs one scale, each answering after 2 ms (ratio),
#                   for the library and for both floors
#   lossy network   20000 PLUs at 2 % random loss (each request and answer) with adaptive resend vs
#                   no loss, scales answering after 2 ms (ratio), and records lost or doubled (pulled
#                   back from both scales and compared)
# Usage: bench/run.sh [BUILD_DIR]   (build first: scripts/build.sh; needs valgrind for instructions)
# BEFORE=DIR (a build of an older tree, which needs only libscalink.so, scalesim and the bench
# programs) adds the same figures for it where that tree can give them.
set -Eeuo pipefail
# A step that fails ends the run; say which, so a run never stops without a word.
trap 'echo "bench/run.sh: stopped at line $LINENO: $BASH_COMMAND (exit $?)" >&2' ERR
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
before=${BEFORE:-}
work=$(mktemp -d)
sims=()
cleanup() {
  for pid in "${sims[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
for program in "$build/tools/scalesim/scalesim" "$build/bench/host_fleet" "$build/bench/bench_plu_cache" \
               "$build/bench/bench_plu_transfer"; do
  [ -x "$program" ] || { echo "missing $program: build first (scripts/build.sh)"; exit 1; }
done
figures=()
figure() { figures+=("{\"name\":\"$1\",\"value\":$2,\"unit\":\"$3\"}"); printf '  %-34s %12s %s\n' "$1" "$2" "$3"; }
value() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p"; }

# A free section 127.X.Y.0/24 for each emulator, so that runs never meet other scales.
section=$(( (RANDOM % 200) + 20 ))
next_section() { section=$((section + 1)); echo "127.$section.$(( RANDOM % 250 + 1 ))"; }

# start_sim NAME FIRST COUNT [scalesim options]: an emulator in the background, its CPU readable later
start_sim() {
  local name=$1 first=$2 count=$3; shift 3
  "$build/tools/scalesim/scalesim" --first "$first" --count "$count" --quiet --no-broadcast "$@" \
    > "$work/$name.log" 2>&1 &
  sims+=($!)
  eval "${name}_pid=$!"
  for _ in $(seq 100); do grep -q ready "$work/$name.log" && return 0; sleep 0.1; done
  echo "scalesim $name did not start:"; cat "$work/$name.log"; exit 1
}
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# Short identity waits for silent addresses only; a scale that answers ends the wait at once.
cat > "$work/config.ini" <<INI
[System]
GetDeviceTimeOut=1000
GetDeviceTryCount=2
SyncTimeOut=3000
SyncTryCount=5
INI
sed 's/^\[System\]/[System]\nAdaptiveResend=1/' "$work/config.ini" > "$work/adaptive.ini"
export SCALINK_CONFIG=$work/config.ini

# Import files: the shipped sample grown to 1000 and 20000 rows.
python3 - "$work" <<'PY'
import sys
lines = open("examples/plu_sample.txt", encoding="utf-8-sig", newline="").read().split("\r\n")
header, rows = lines[0], [l for l in lines[1:] if l]
for n in (1000, 20000):
    with open(f"{sys.argv[1]}/plu{n}.txt", "w", encoding="utf-8-sig", newline="") as f:
        f.write(header + "\r\n")
        for i in range(n):
            f.write(str(i + 1) + rows[i % len(rows)][rows[i % len(rows)].index("\t"):] + "\r\n")
PY

echo "load before the run: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"

echo "== task start"
first=$(next_section).1
start_sim one "$first" 1
line=$("$build/bench/host_fleet" start "$first" 20)
figure task_start_info_ms "$(echo "$line" | value info_ms)" ms
figure task_start_exec_task_ms "$(echo "$line" | value exec_task_ms)" ms
if [ -n "$before" ]; then
  line=$(LD_LIBRARY_PATH=$before "$before/host_fleet" start "$first" 2 || true)
  figure before_task_start_info_ms "$(echo "$line" | value info_ms)" ms
  figure before_task_start_exec_task_ms "$(echo "$line" | value exec_task_ms)" ms
fi

echo "== download vs the UDP floor"
# The bench programs find the sample file relative to where they were built.
ratio=$(cd "$build" && bench/bench_plu_transfer 20000 3 | sed -n 's/.*ratio a\/b *\([0-9.]*\).*/\1/p')
figure download_vs_floor "$ratio" ratio

echo "== data cache"
rate=$(cd "$build" && bench/bench_plu_cache --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
        --benchmark_format=json | python3 -c '
import json, sys
for b in json.load(sys.stdin)["benchmarks"]:
    if b.get("aggregate_name") == "median": print(round(b["rows_per_s"]))')
figure cache_rows_per_s "$rate" rows/s
if command -v valgrind > /dev/null; then
  # Only the cache call counts: the benchmark writes its input file outside it.
  instructions() {
    (cd "$build" && valgrind --tool=callgrind --toggle-collect=SDK_GetDataCacheW \
       --callgrind-out-file="$work/cg.$1" bench/bench_plu_cache --once "$1" 2>&1) |
      sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
  }
  full=$(instructions 20000); one=$(instructions 1)
  figure cache_instructions_per_row $(( (full - one) / 19999 )) instructions
fi

median() { python3 -c 'import statistics, sys; print(round(statistics.median(float(a) for a in sys.argv[1:]), 3))' "$@"; }

echo "== 64 scales x 1000 PLUs, answers after 2 ms: the library and its floors in turn"
first=$(next_section).1
start_sim s64 "$first" 64 --fault delay=2
lib=(); threads=(); epoll=(); sim=()
for round in 1 2 3; do
  sim0=$(cpu_ticks "$s64_pid")
  line=$("$build/bench/host_fleet" push "$first" 64 "$work/plu1000.txt")
  sim1=$(cpu_ticks "$s64_pid")
  lib+=("$(echo "$line" | value cpu_us_per_record)")
  records=$(echo "$line" | value records)
  sim+=("$(python3 -c "print(($sim1-$sim0)*1e6/$(getconf CLK_TCK)/$records)")")
  threads+=("$("$build/bench/host_fleet" floor "$first" 64 "$work/plu1000.txt" threads | value cpu_us_per_record)")
  epoll+=("$("$build/bench/host_fleet" floor "$first" 64 "$work/plu1000.txt" epoll | value cpu_us_per_record)")
done
echo "  rounds: library ${lib[*]}; thread floor ${threads[*]}; event-loop floor ${epoll[*]} (us/record)"
figure host_cpu_us_per_record_64 "$(median "${lib[@]}")" us
figure thread_floor_cpu_us_per_record_64 "$(median "${threads[@]}")" us
figure library_vs_thread_floor_cpu_64 "$(python3 -c "print(round($(median "${lib[@]}")/$(median "${threads[@]}"), 2))")" ratio
figure epoll_floor_cpu_us_per_record_64 "$(median "${epoll[@]}")" us
figure scalesim_cpu_us_per_request_64 "$(python3 -c "print(round($(median "${sim[@]}"), 2))")" us

echo "== fleet of 250 scales x 1000 PLUs vs one scale, answers after 2 ms: the library and its floors"
first=$(next_section).1
start_sim s250 "$first" 250 --fault delay=2
one=$("$build/bench/host_fleet" push "$first" 1 "$work/plu1000.txt" | value wall_s)
all=$("$build/bench/host_fleet" push "$first" 250 "$work/plu1000.txt")
figure fleet_250_vs_1 "$(python3 -c "print(round($(echo "$all" | value wall_s)/$one, 2))")" ratio
figure host_cpu_us_per_record_250 "$(echo "$all" | value cpu_us_per_record)" us
for mode in threads epoll; do
  one=$("$build/bench/host_fleet" floor "$first" 1 "$work/plu1000.txt" "$mode" | value wall_s)
  all=$("$build/bench/host_fleet" floor "$first" 250 "$work/plu1000.txt" "$mode")
  figure "${mode/threads/thread}_floor_250_vs_1" "$(python3 -c "print(round($(echo "$all" | value wall_s)/$one, 2))")" ratio
  figure "${mode/threads/thread}_floor_cpu_us_per_record_250" "$(echo "$all" | value cpu_us_per_record)" us
done

echo "== 20000 PLUs at 2 % loss with adaptive resend vs no loss, answers after 2 ms"
lossy=$(next_section).1
clean=$(next_section).1
start_sim lossy "$lossy" 1 --fault loss=0.02,delay=2 --seed 18
start_sim clean "$clean" 1 --fault delay=2
base=$("$build/bench/host_fleet" push "$clean" 1 "$work/plu20000.txt" | value wall_s)
lost=$(SCALINK_CONFIG=$work/adaptive.ini "$build/bench/host_fleet" push "$lossy" 1 "$work/plu20000.txt" | value wall_s)
figure loss_2pct_adaptive_vs_clean "$(python3 -c "print(round($lost/$base, 2))")" ratio
mkdir -p "$work/pulled"
"$build/bench/host_fleet" pull "$clean" 1 "$work/pulled" > /dev/null
SCALINK_CONFIG=$work/adaptive.ini "$build/bench/host_fleet" pull "$lossy" 1 "$work/pulled" > /dev/null
differ=$(diff "$work/pulled/$clean.txt" "$work/pulled/$lossy.txt" | grep -c '^[<>]' || true)
figure loss_records_lost_or_doubled "$differ" records

echo "load after the run: $(cut -d' ' -f1-3 /proc/loadavg)"
(IFS=,; echo "[${figures[*]}]")
