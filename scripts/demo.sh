#!/usr/bin/env bash
# The main job on the built-in emulator: installs what is missing, builds the emulator and the CLI,
# starts three emulated scales in the background, finds them with `scalink discover`, shows one with
# `scalink info`, pushes the sample PLU file to one scale, pulls it back and shows that the round
# trip kept every field, builds the PLU data cache, pushes a sample label and writes the background
# picture the scale received as PNG (into $BUILD_DIR/demo-dump, kept), and stops the emulator.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
scripts/setup.sh

build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja >/dev/null
cmake --build "$build_dir" -j "${JOBS:-$(nproc)}" --target scalesim scalink_cli
scalesim=$root/$build_dir/tools/scalesim/scalesim
scalink=$root/$build_dir/tools/cli/scalink

work=$(mktemp -d)
# What the emulated scales hold, kept after the demo so that the label picture can be looked at.
dump=$root/$build_dir/demo-dump
rm -rf "$dump"
sim_pid=
cleanup() {
  if [ -n "$sim_pid" ] && kill -0 "$sim_pid" 2>/dev/null; then
    kill "$sim_pid"
    wait "$sim_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# The library reads ./TcpConfig.ini from the current directory: short waits for the demo, and TCP
# (port 7002) for single-scale requests. Searches over a section always use UDP.
cat > "$work/TcpConfig.ini" <<'INI'
[System]
GetDeviceTimeOut=1000
GetDeviceTryCount=2
[tcp]
port=7002
INI

echo "== starting scalesim with three scales: 127.0.0.11 .. 127.0.0.13"
"$scalesim" --count 3 --first 127.0.0.11 --board-type 1 --firmware-version 0x1500 --code-page 936 \
  --print-length 12345 --dump "$dump" > "$work/scalesim.log" 2>&1 &
sim_pid=$!
for _ in $(seq 100); do
  grep -q "ready:" "$work/scalesim.log" && break
  kill -0 "$sim_pid" 2>/dev/null || { cat "$work/scalesim.log"; echo "scalesim did not start"; exit 1; }
  sleep 0.1
done
grep "ready:" "$work/scalesim.log"

cd "$work"
echo
echo "== scalink discover 127.0.0.255"
"$scalink" discover 127.0.0.255
echo
echo "== scalink info 127.0.0.12"
"$scalink" info 127.0.0.12

sample=$root/examples/plu_sample.txt
echo
echo "== scalink push 127.0.0.11 plu examples/plu_sample.txt"
"$scalink" push 127.0.0.11 plu "$sample"
echo
echo "== scalink pull 127.0.0.11 plu pulled.txt"
"$scalink" pull 127.0.0.11 plu "$work/pulled.txt"
echo
echo "== the round trip"
rows=$(($(wc -l < "$sample") - 1))
columns=$(head -1 "$sample" | awk -F'\t' '{print NF}')
if cmp -s "$sample" "$work/pulled.txt"; then
  echo "kept every field: the pulled file equals the pushed one byte for byte ($rows rows x $columns columns)"
else
  echo "the pulled file differs from the pushed one:"
  diff <(tr -d '\r' < "$sample") <(tr -d '\r' < "$work/pulled.txt") | head -20
  exit 1
fi
echo "first rows (LFCode, Name1, UnitPrice, ProducedDateTime, TaxRate):"
# sed reads the whole file: a reader that stops early would end the script through SIGPIPE.
sed -n 2,5p "$work/pulled.txt" | tr -d '\r' | cut -f1,4,11,14,38

echo
echo "== scalink cache plu examples/plu_sample.txt plu.bin (no scale involved)"
"$scalink" cache plu "$sample" "$work/plu.bin"
echo "$(stat -c %s "$work/plu.bin") bytes: $rows packets of 528 bytes"

label=$root/examples/price_label.txt
echo
echo "== scalink push 127.0.0.11 label examples/price_label.txt (label format, background picture, label file)"
"$scalink" push 127.0.0.11 label "$label"
echo
echo "== scalink pull 127.0.0.11 label 3 label3.txt (the design the scale keeps)"
"$scalink" pull 127.0.0.11 label 3 "$work/label3.txt"
if cmp -s "$label" "$work/label3.txt"; then
  echo "the pulled label definition equals the pushed one byte for byte"
else
  echo "the pulled label definition differs from the pushed one"
  exit 1
fi
echo
echo "== the background picture the scale received (scalesim --dump)"
png=$dump/127.0.0.11/label-backgrounds/label-3.png
for _ in $(seq 100); do
  [ -s "$png" ] && [ -s "$dump/127.0.0.11/label-files/label-3.txt" ] && break
  sleep 0.1
done
[ -s "$png" ] || { echo "scalesim wrote no picture"; exit 1; }
size=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3 * 256 + $4 " x " $7 * 256 + $8}')
echo "$png: $size dots, what the scale prints under its own elements"
echo "(also there: label-formats/label-3.txt, the element records; label-files/label-3.txt, the definition)"

kill "$sim_pid"
wait "$sim_pid" 2>/dev/null || true
sim_pid=
echo
echo "== what the emulator received (packets per scale, transport and command)"
grep -E '\] [a-z]+ from [0-9]' "$work/scalesim.log" |
  sed -E 's/.*\[([0-9.]+)\] ([a-z]+) from .*CMD (0x[0-9A-F]+).*/\1 \2 \3/' | sort | uniq -c
echo "(scalesim logs every packet in full; run it by hand to see them)"
