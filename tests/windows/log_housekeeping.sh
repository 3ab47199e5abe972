#!/bin/sh
# log_housekeeping.sh EMULATOR FOLDER DLL_LIFECYCLE DLL ADDRESS
# The DLL's log housekeeping, as a host lives it: in a folder of its own with the DLL beside it, an
# old dated log and an undated file under the log tree; one task (which starts the housekeeping),
# SDK_Finalize, FreeLibrary. The old log must be gone, the undated file kept, and this load's own log
# must be complete.
set -u
emulator=$1 folder=$2 lifecycle=$3 dll=$4 address=$5
rm -rf "$folder"
mkdir -p "$folder/_CurrentSoftLog/2011_01/scalink/_Log"
cp "$lifecycle" "$dll" "$folder/"
cd "$folder" || exit 1
old=_CurrentSoftLog/2011_01/scalink/_Log/2011_01_01_00_00_00_000_A.log
echo old >"$old"
echo keep >_CurrentSoftLog/readme.txt
"$emulator" ./"$(basename "$lifecycle")" housekeeping "$address" pulled.txt "$old" || exit 1
[ ! -e _CurrentSoftLog/2011_01 ] || { echo "the old log's month folder is still there"; exit 1; }
[ -e _CurrentSoftLog/readme.txt ] || { echo "the undated file was removed"; exit 1; }
logs=$(find _CurrentSoftLog -name '*.log' | wc -l)
[ "$logs" -eq 1 ] || { echo "$logs log files, expected this load's one"; exit 1; }
grep -q "Logger End!" "$(find _CurrentSoftLog -name '*.log')" || { echo "this load's log has no end line"; exit 1; }
echo "old log removed, undated file kept, this load's log complete"
