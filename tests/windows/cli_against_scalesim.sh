#!/bin/bash
# cli_against_scalesim.sh WINE SCALINK_EXE SCALESIM NATIVE_SCALINK PLU_FILE SECTION
# scalink.exe under Wine against native emulated scales: three scales on SECTION.1 to .3 (SECTION is
# x.y.z), found by a search of the section's broadcast address; a scale's identity; 300 PLUs pushed
# from and pulled into files with non-ASCII names, byte for byte; the same bytes as the Linux tool for
# --json and for an HTTP cache on standard output; exit codes. Runs in the current folder.
set -u
wine=$1 exe=$2 scalesim=$3 native=$4 plus=$5 section=$6
# Wine turns the Unix arguments and file names into UTF-16 in the locale's character set.
export LC_ALL=C.UTF-8
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
win() { "$wine" "$exe" "$@"; }
# Wine's own helper processes start with the first program of a prefix and keep the descriptors they
# were given: they get /dev/null here, not the test runner's output pipe.
win --version </dev/null >/dev/null 2>&1

"$scalesim" --count 3 --first "$section.1" --no-broadcast --quiet --run-for 120 &
sim=$!
trap 'kill $sim 2>/dev/null; wait $sim 2>/dev/null' EXIT
tries=0
while ! ss -lun 2>/dev/null | grep -q "$section.3:7001" && [ $tries -lt 50 ]; do sleep 0.1; tries=$((tries + 1)); done
# Without its scales every check below would fail for a reason that is not the tool's.
if ! ss -lun 2>/dev/null | grep -q "$section.3:7001"; then
    echo "FAIL: the emulator does not serve $section.1 to .3 (see its output above)"
    exit 1
fi

# discover: the three scales (in the order they answered); a scale's JSON exactly as the Linux tool
# prints it.
win discover "$section.255" --json > found.json; status=$?
[ $status -eq 0 ] || fail "discover exited $status"
for n in 1 2 3; do
    grep -q "\"address\": \"$section.$n\"" found.json || { fail "discover did not list $section.$n"; cat found.json; }
done
win info "$section.2" --json > info.json || fail "info exited $?"
"$native" info "$section.2" --json > info-linux.json
cmp -s info.json info-linux.json || { fail "info --json differs from the Linux tool's"; diff info.json info-linux.json; }

# 300 PLUs (names in CJK) out of and back into files whose names are not ASCII.
pushed="PLU-推送-ä.txt" pulled="PLU-拉取-ö.txt"
cp "$plus" "$pushed"
rm -f "$pulled"
win push "$section.1" plu "$pushed" > push.txt 2>&1 || { fail "push exited $?"; cat push.txt; }
win pull "$section.1" plu "$pulled" > pull.txt 2>&1 || { fail "pull exited $?"; cat pull.txt; }
if cmp "$pushed" "$pulled"; then
    echo "$(($(wc -l < "$pulled") - 1)) PLUs pushed and pulled back byte for byte"
else
    fail "the pulled PLUs differ from the pushed ones"
fi

# A label definition file with a non-ASCII name: its three parts sent.
label="标签-ü.txt"
cp "$(dirname "$plus")/price_label.txt" "$label"
win push "$section.2" label "$label" > label.txt 2>&1 || { fail "push label exited $?"; cat label.txt; }

# Binary standard output: the cache's bytes as they are (no CR put before a LF byte). The input is
# named by an absolute path: "/..." is a file, not an option.
win httpcache plu "$PWD/$pushed" --stdout > cache.bin || fail "httpcache --stdout exited $?"
"$native" httpcache plu "$plus" --stdout > cache-linux.bin
cmp -s cache.bin cache-linux.bin || fail "httpcache --stdout differs from the Linux tool's ($(wc -c < cache.bin) bytes)"

# Exit codes, as on Linux: 1 nothing answered, 2 usage, 3 failed.
quick="--timeout 200 --tries 1"
while IFS='|' read -r expected arguments; do
    # shellcheck disable=SC2086
    win $arguments > /dev/null 2> exit.txt
    status=$?
    [ "$status" -eq "$expected" ] || { fail "scalink $arguments exited $status, not $expected"; cat exit.txt; }
done <<CASES
1|info $section.200 $quick
1|pull $section.200 plu none.txt $quick
2|no-such-command
2|push $section.1 plu missing-файл.txt
2|push $section.1 no-such-type $pushed
3|sync $section.1 plu $pushed
0|--version
CASES
exit $((failures > 0))
