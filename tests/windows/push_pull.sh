#!/bin/sh
# push_pull.sh EMULATOR HOST_EXAMPLE ADDRESS PLU_FILE
# The C host example as a Windows program: pushes PLU_FILE to the scale at ADDRESS, pulls the PLUs
# back into pulled.txt (in the current folder) and fails unless the two files are the same bytes.
set -u
emulator=$1 host=$2 address=$3 plus=$4
cp "$plus" pushed.txt
rm -f pulled.txt
"$emulator" "$host" "$address" 0 0 pushed.txt || { echo "push failed: $?"; exit 1; }
"$emulator" "$host" "$address" 1 0 pulled.txt || { echo "pull failed: $?"; exit 1; }
cmp pushed.txt pulled.txt || exit 1
echo "$(($(wc -l < pulled.txt) - 1)) PLUs pushed and pulled back byte for byte"
