#!/bin/sh
# missing_dll.sh EMULATOR FOLDER HOST_EXAMPLE DLL_LIFECYCLE
# Both kinds of host in a folder without scalink.dll: the one linked against the import library must
# fail to start with "DLL not found" (STATUS_DLL_NOT_FOUND, 0xC0000135, whose low byte Wine returns);
# the one that loads the DLL itself must get a clear error from LoadLibrary. Neither may hang.
set -u
emulator=$1 folder=$2 host=$3 lifecycle=$4
rm -rf "$folder"
mkdir -p "$folder"
cp "$host" "$lifecycle" "$folder/"
cd "$folder" || exit 1
WINEDEBUG=err+module timeout 30 "$emulator" ./"$(basename "$host")" 127.0.0.1 0 0 x.txt >out.txt 2>&1
status=$?
cat out.txt
[ $status -eq 53 ] || { echo "linked host: exit status $status, expected 53 (DLL not found)"; exit 1; }
grep -qi "scalink.dll" out.txt || { echo "linked host: no message naming scalink.dll"; exit 1; }
timeout 30 "$emulator" ./"$(basename "$lifecycle")" idle 0.0.0.0 >out.txt 2>&1
status=$?
cat out.txt
[ $status -eq 1 ] || { echo "loading host: exit status $status, expected 1"; exit 1; }
grep -q "LoadLibrary failed: 126" out.txt || { echo "loading host: no ERROR_MOD_NOT_FOUND"; exit 1; }
echo "both hosts ended at once with a clear message"
