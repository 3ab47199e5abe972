#!/usr/bin/env bash
# Smoke test of the Windows release zips (scripts/package-windows.sh): each zip is unpacked into a
# scratch folder and run in a fresh Wine prefix with nothing from the build tree: the zip's
# scalesim.exe serves three scales (at 127.0.0.1, ports apart), the zip's scalink.exe finds them by a
# search of their section and pushes and pulls the sample PLUs to and from each, byte for byte.
# A program is also linked against scalink.lib by lld-link, the MSVC-compatible linker, and run; and
# the C host example is built by MinGW against libscalink.dll.a and pushes the PLUs to scalesim.exe.
#   scripts/test-windows-packages.sh [ZIP...]     (default: dist/scalink-*-windows-*.zip)
set -euo pipefail
cd "$(dirname "$0")/.."
zips=("$@")
[[ ${#zips[@]} -gt 0 ]] || zips=(dist/scalink-*-windows-*.zip)
[[ -f ${zips[0]} ]] || { echo "no zip: run scripts/package-windows.sh first" >&2; exit 2; }
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
# lld-link, the LLVM counterpart of Microsoft's linker, checks scalink.lib; Wine runs both zips.
scripts/setup-windows.sh --release both

# The emulated scales take port 7001 of loopback (see tests/windows/scales_on_ports.sh): the Windows
# tests of other build trees on this machine wait meanwhile, as they wait for each other.
exec 9>/tmp/scalink-wine-127.0.0.1-7001.lock
flock 9
# shellcheck source=../tests/windows/scales_on_ports.sh
. tests/windows/scales_on_ports.sh
first_port=17011

failures=0
fail() { echo "FAIL ($zip): $*"; failures=$((failures + 1)); }
scratch=""
cleanup() {
  [[ -n $scratch ]] || return 0
  stop_scales
  WINEPREFIX=$scratch/prefix wineserver -k >/dev/null 2>&1 || true
  rm -rf "$scratch"
  scratch=""
}
trap cleanup EXIT

# A program that links scalink.lib with lld-link (no C runtime: the entry point calls the library
# and returns its answer as the exit status). The header's char16_t comes from a C runtime's uchar.h,
# so a one-line stand-in is given.
link_check() {
  local pkg=$1 arch=$2 wine=$3 target
  command -v lld-link >/dev/null && command -v clang >/dev/null || { echo "  (no lld-link/clang: scalink.lib not linked)"; return 0; }
  [[ $arch == x64 ]] && target=x86_64-pc-windows-msvc || target=i686-pc-windows-msvc
  mkdir -p link/shim
  printf '#include <stdint.h>\ntypedef uint_least16_t char16_t;\n' > link/shim/uchar.h
  cat > link/check.c <<'C'
#include <scalink/scalink.h>
int start(void) { return SDK_Initialize(0) ? SDK_GetLastTaskError() : 1; }
C
  if ! clang --target=$target -ffreestanding -I link/shim -I "$pkg/include" -c link/check.c -o link/check.obj ||
     ! lld-link /nologo /nodefaultlib /entry:start /subsystem:console /out:link/check.exe link/check.obj \
       "$pkg/scalink.lib"; then
    fail "lld-link could not link a program against scalink.lib"
    return 0
  fi
  cp "$pkg/scalink.dll" link/
  "$wine" link/check.exe </dev/null || fail "the program linked against scalink.lib exited $?"
  echo "  scalink.lib: linked by lld-link, ran under Wine"
}

# The zip's C host example built as its README says for MinGW (header and libscalink.dll.a from the
# zip), pushing the sample PLUs to the scale at $1.
mingw_check() {
  local pkg=$1 arch=$2 wine=$3 address=$4 triplet
  [[ $arch == x64 ]] && triplet=x86_64-w64-mingw32 || triplet=i686-w64-mingw32
  mkdir -p mingw
  # -static: the example sleeps with nanosleep, which MinGW takes from its libwinpthread-1.dll.
  if ! "$triplet-gcc" -std=c11 -static -I "$pkg/include" "$pkg/examples/host_example.c" "$pkg/libscalink.dll.a" \
       -o mingw/host_example.exe; then
    fail "host_example.c does not build against the zip's libscalink.dll.a"
    return 0
  fi
  cp "$pkg/scalink.dll" mingw/
  "$wine" mingw/host_example.exe "$address" 0 0 pushed.txt </dev/null > mingw/push.txt 2>&1 ||
    { fail "host_example.exe (MinGW, libscalink.dll.a) exited $?"; tail -3 mingw/push.txt; return 0; }
  echo "  libscalink.dll.a: host_example.c built by MinGW, pushed the PLUs under Wine"
}

for zip in "${zips[@]}"; do
  zip=$(realpath "$zip")
  case $zip in
    *-x64.zip) arch=x64 ;;
    *-x86.zip) arch=x86 ;;
    *) echo "not a Windows package: $zip" >&2; exit 2 ;;
  esac
  # wine64 runs 64-bit programs alone; wine (with wine32) the 32-bit ones.
  wine=wine
  if [[ $arch == x64 ]]; then
    if command -v wine64 >/dev/null; then wine=wine64; elif [[ -x /usr/lib/wine/wine64 ]]; then wine=/usr/lib/wine/wine64; fi
  fi
  echo "== $(basename "$zip") ($wine)"
  scratch=$(mktemp -d)
  export WINEPREFIX=$scratch/prefix
  mkdir -p "$scratch/unpacked" "$scratch/work"
  (cd "$scratch/unpacked" && cmake -E tar xf "$zip")
  pkg=$(echo "$scratch"/unpacked/scalink-*)
  for file in scalink.dll scalink.def libscalink.dll.a scalink.lib include/scalink/scalink.h scalink.exe \
              scalesim.exe README-windows.txt examples/host_example.c examples/plu_sample.txt; do
    [[ -f $pkg/$file ]] || fail "$file missing"
  done
  wineboot -i </dev/null >/dev/null 2>&1 || true
  cd "$scratch/work"

  # Three scales of the zip's emulator, one address, ports apart; found by a search of their section.
  if start_scales_on_ports "$wine" "$pkg/scalesim.exe" $first_port scalesim.log; then
    scalink() { "$wine" "$pkg/scalink.exe" "$@" </dev/null; }
    if scalink discover 127.0.0.255 > found.txt; then
      grep -q "3 scales answered" found.txt || { fail "discover did not find 3 scales"; cat found.txt; }
      for port in $first_port $((first_port + 10)) $((first_port + 20)); do
        grep -q "^127.0.0.1 *$port " found.txt || { fail "discover did not find the scale on port $port"; cat found.txt; }
      done
    else
      fail "discover exited $?"; cat found.txt
    fi
    cp "$pkg/examples/plu_sample.txt" pushed.txt
    for port in $first_port $((first_port + 10)) $((first_port + 20)); do
      rm -f pulled.txt
      scalink push 127.0.0.1 --port $port plu pushed.txt > push.txt 2>&1 || { fail "push to port $port exited $?"; cat push.txt; }
      scalink pull 127.0.0.1 --port $port plu pulled.txt > pull.txt 2>&1 || { fail "pull from port $port exited $?"; cat pull.txt; }
      if cmp -s pushed.txt pulled.txt; then
        echo "  port $port: $(($(wc -l < pulled.txt) - 1)) PLUs pushed and pulled back byte for byte"
      else
        fail "the PLUs pulled from port $port differ from the pushed ones"
      fi
    done
  else
    fail "scalesim.exe did not serve three scales and their section"; cat scalesim.log
  fi
  stop_scales
  link_check "$pkg" "$arch" "$wine"
  # The host example asks port 7001: one scale there, with no section (which would take that port).
  "$wine" "$pkg/scalesim.exe" --scale 127.0.0.1 --no-section --no-broadcast --quiet --run-for 120 \
    </dev/null >scalesim-7001.log 2>&1 &
  sim=$!
  tries=0
  while ! grep -qs "ready:" scalesim-7001.log && kill -0 "$sim" 2>/dev/null && [[ $tries -lt 300 ]]; do
    sleep 0.1; tries=$((tries + 1))
  done
  mingw_check "$pkg" "$arch" "$wine" 127.0.0.1
  stop_scales
  cd - >/dev/null
  cleanup
done
[[ $failures -eq 0 ]] && echo "Windows packages: all checks passed" || echo "Windows packages: $failures check(s) failed"
exit $((failures > 0))
