#!/usr/bin/env bash
# Builds the Debian packages libscalink1, libscalink-dev, scalink-tools and vellumark into
# BUILD_DIR/packages (BUILD_DIR defaults to build-package): a Release build for /usr, cut into
# packages by CPack, then checked with lintian (an error fails, warnings are shown).
#   scripts/package.sh            build, package and check
#   scripts/package.sh --prove    then also unpack them into a scratch root and use them there: run
#                                 scalink and scalesim, build a C program with pkg-config and with
#                                 find_package(Scalink)
# Further arguments go to CMake's configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
prove=0
if [ "${1:-}" = "--prove" ]; then prove=1; shift; fi
build_dir=${BUILD_DIR:-build-package}
scripts/setup.sh
BUILD_DIR=$build_dir scripts/build.sh -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DSCALINK_PACKAGE=ON -DSCALINK_BUILD_TESTS=OFF -DSCALINK_BUILD_BENCH=OFF "$@"

out=$build_dir/packages
rm -rf "$out"
(cd "$build_dir" && cpack -B packages >/dev/null)
debs=("$out"/*.deb)
echo "built: ${debs[*]##*/}"
# Running lintian as root is fine here: it only reads the packages.
lintian --fail-on error --allow-root --tag-display-limit 0 "${debs[@]}"
echo "lintian: no errors"
[ "$prove" = 1 ] || exit 0

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for deb in "${debs[@]}"; do dpkg-deb -x "$deb" "$scratch/root"; done
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
libdir=$scratch/root/usr/lib/$multiarch
export LD_LIBRARY_PATH=$libdir

# The tools run from the packages, on the packaged library.
"$scratch/root/usr/bin/scalink" --version
"$scratch/root/usr/bin/scalesim" --help >/dev/null
ldd "$scratch/root/usr/bin/scalink" | grep -q "libscalink.so.1 => $libdir/libscalink.so.1"
dpkg-deb -f "$out"/scalink-tools_*.deb Depends | grep -q 'libscalink1 (= '

# A host program against the development package: with pkg-config, then with CMake.
cat >"$scratch/host.c" <<'C'
#include <scalink/scalink.h>
#include <stdio.h>
int main(void)
{
    if (!SDK_Initialize(0)) return 1;
    printf("scalink %s: %s\n", SCALINK_VERSION_STRING, SDK_CodeText(SDK_ERR_NO_DEVICE));
    SDK_Finalize();
    return 0;
}
C
export PKG_CONFIG_PATH=$libdir/pkgconfig
cc -std=c11 -Wall -Werror -o "$scratch/host-pkgconfig" "$scratch/host.c" $(pkg-config --cflags --libs scalink)
"$scratch/host-pkgconfig"
mkdir "$scratch/cmake-host"
cat >"$scratch/cmake-host/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.16)
project(host C)
find_package(Scalink 1 REQUIRED)
add_executable(host ../host.c)
target_link_libraries(host PRIVATE Scalink::scalink)
CMAKE
cmake -S "$scratch/cmake-host" -B "$scratch/cmake-host/build" -DCMAKE_PREFIX_PATH="$scratch/root/usr" >/dev/null
cmake --build "$scratch/cmake-host/build" >/dev/null
"$scratch/cmake-host/build/host"

# cmake --install puts the programs in place as well.
DESTDIR=$scratch/install cmake --install "$build_dir" >/dev/null
test -x "$scratch/install/usr/bin/scalink" && test -x "$scratch/install/usr/bin/scalesim"
echo "packages proved in a scratch root: tools run, a C program builds with pkg-config and with find_package(Scalink); cmake --install installs scalink and scalesim"
