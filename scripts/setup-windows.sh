#!/usr/bin/env bash
# Installs the Debian packages the Windows build needs (as root, or through sudo); does nothing when
# everything is already there.
#   scripts/setup-windows.sh [--build-only] [--release] [x64|x86|both]
# Always: the mingw-w64 cross compilers (POSIX thread model), the Windows zlib, CMake, Ninja and the
# GoogleTest sources. Unless --build-only, Wine to run the results (wine64 for x64; for x86 the
# 32-bit wine32:i386, after adding the i386 architecture: a fresh Debian has only amd64) and a
# font with Chinese characters. With --release also LLVM's dlltool (scalink.lib of the zips) and
# lld-link (their smoke test links against it).
set -euo pipefail

build_only=0
release=0
arches=()
for arg in "$@"; do
  case "$arg" in
    --build-only) build_only=1 ;;
    --release) release=1 ;;
    x64|x86) arches+=("$arg") ;;
    both) arches+=(x64 x86) ;;
    *) echo "usage: $0 [--build-only] [--release] [x64|x86|both]" >&2; exit 2 ;;
  esac
done
[[ ${#arches[@]} -gt 0 ]] || arches=(x64 x86)

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
apt_get() { "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "$@" >&2; }
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

packages=(g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix libz-mingw-w64-dev binutils-mingw-w64
          cmake ninja-build googletest)
[[ $release == 0 ]] || packages+=(llvm lld)
if [[ $build_only == 0 ]]; then
  packages+=(wine64 wine fonts-wqy-microhei)  # the font Chinese label text is drawn in
  [[ " ${arches[*]} " != *" x86 "* ]] || packages+=(wine32:i386)
fi
missing=()
for package in "${packages[@]}"; do installed "$package" || missing+=("$package"); done
[[ ${#missing[@]} -gt 0 ]] || exit 0

echo "installing ${missing[*]}" >&2
if [[ " ${missing[*]} " == *" wine32:i386 "* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo[@]}" dpkg --add-architecture i386
fi
apt_get update -qq
apt_get install -y -qq --no-install-recommends "${missing[@]}"
