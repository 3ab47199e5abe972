#!/usr/bin/env bash
# Cross-builds scalink.dll for Windows with mingw-w64 (POSIX thread model) into build-windows-<arch>
# (or BUILD_DIR). Arguments: x64, x86 or both (default: both); extra arguments after "--" go to
# CMake's configure step. Installs the cross compilers and the Windows zlib when they are missing
# (scripts/setup-windows.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

arches=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    x64|x86) arches+=("$1"); shift ;;
    both) arches+=(x64 x86); shift ;;
    --) shift; break ;;
    *) echo "usage: $0 [x64|x86|both] [-- cmake options]" >&2; exit 2 ;;
  esac
done
[[ ${#arches[@]} -gt 0 ]] || arches=(x64 x86)

scripts/setup-windows.sh --build-only

launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
for arch in "${arches[@]}"; do
  build_dir=${BUILD_DIR:-build-windows-$arch}
  [[ ${#arches[@]} -eq 1 ]] || build_dir=build-windows-$arch
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-$arch.cmake \
    "${launcher[@]}" "$@" >/dev/null
  cmake --build "$build_dir" -j "${JOBS:-2}"
done
