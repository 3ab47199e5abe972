#!/usr/bin/env bash
# Builds the Windows release zips: scalink-<version>-windows-x64.zip and -x86.zip in OUT_DIR
# (default: dist/). Each holds scalink.dll, scalink.def, libscalink.dll.a (MinGW), scalink.lib (for
# Microsoft's linker, made from the .def by LLVM's dlltool), include/scalink/scalink.h, scalink.exe,
# scalesim.exe, the C examples and README-windows.txt, binaries stripped.
#   scripts/package-windows.sh [x64] [x86]     (default: both)
# The builds are those of scripts/build-windows.sh (build-windows-<arch>/), brought up to date first.
set -euo pipefail
cd "$(dirname "$0")/.."

arches=("$@")
[[ ${#arches[@]} -gt 0 ]] || arches=(x64 x86)
out_dir=$(realpath -m "${OUT_DIR:-dist}")
mkdir -p "$out_dir"
version=$(sed -n 's/^#define SCALINK_VERSION_STRING "\(.*\)"$/\1/p' include/scalink/scalink.h)
[[ -n $version ]] || { echo "no SCALINK_VERSION_STRING in include/scalink/scalink.h" >&2; exit 1; }

# llvm-dlltool writes scalink.lib.
scripts/setup-windows.sh --build-only --release "${arches[@]}"

for arch in "${arches[@]}"; do
  case $arch in
    x64) triplet=x86_64-w64-mingw32 machine=X64 dlltool_machine=i386:x86-64 kill_at=() ;;
    x86) triplet=i686-w64-mingw32 machine=X86 dlltool_machine=i386 kill_at=(--kill-at) ;;
    *) echo "usage: $0 [x64] [x86]" >&2; exit 2 ;;
  esac
  build=build-windows-$arch
  scripts/build-windows.sh "$arch"
  # The emulator's Windows build sits beside the tools of a newer tree; a tree without it has none.
  scalesim=""
  for candidate in "$build/scalesim.exe" "$build/tools/scalesim/scalesim.exe"; do
    [[ -f $candidate ]] && { scalesim=$candidate; break; }
  done
  if [[ -z $scalesim ]]; then
    echo "package-windows: this tree builds no scalesim.exe; the $arch zip goes without it" >&2
  fi

  name=scalink-$version-windows-$arch
  stage=$(mktemp -d)
  trap 'rm -rf "$stage"' EXIT
  root=$stage/$name
  mkdir -p "$root/include/scalink" "$root/examples"
  for program in "$build/scalink.dll" "$build/scalink.exe" ${scalesim:+"$scalesim"}; do
    "$triplet-strip" -o "$root/$(basename "$program")" "$program"
  done
  cp "$build/scalink.def" "$build/libscalink.dll.a" "$root/"
  # LLVM's dlltool writes the short import members Microsoft's lib.exe writes; GNU dlltool's x86
  # members carry no safe-exception-handler mark, which a /SAFESEH link (Visual Studio's x86 default)
  # refuses. x86: the .def names the decorated symbols a 32-bit compiler calls; --kill-at imports
  # them by the plain names the DLL exports.
  llvm-dlltool -m "$dlltool_machine" "${kill_at[@]}" -d "$build/scalink.def" -D scalink.dll -l "$root/scalink.lib"
  cp include/scalink/scalink.h "$root/include/scalink/"
  cp examples/host_example.c examples/http_cache_example.c examples/plu_sample.txt examples/price_label.txt \
     examples/cjk_label.txt "$root/examples/"
  sed -e "s/@VERSION@/$version/" -e "s/@ARCH@/$arch/" -e "s/@MACHINE@/$machine/" \
      -e "s/@KILLAT@/${kill_at[*]:+ -k}/" packaging/windows/README-windows.txt |
    sed 's/$/\r/' > "$root/README-windows.txt"
  rm -f "$out_dir/$name.zip"
  (cd "$stage" && cmake -E tar cf "$out_dir/$name.zip" --format=zip "$name")
  rm -rf "$stage"
  trap - EXIT
  echo "$out_dir/$name.zip"
done
