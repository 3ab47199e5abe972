#!/usr/bin/env bash
# Installs the Debian packages that building and testing Scalink needs (as root, or through sudo).
# Does nothing when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  libicu-dev libinih-dev zlib1g-dev libssl-dev libsqlite3-dev
  libcairo2-dev libpango1.0-dev libfontconfig-dev fonts-dejavu-core fonts-wqy-microhei
  qt6-base-dev libcli11-dev valgrind ccache
  clang libclang-rt-dev
  dpkg-dev file lintian
  python3 python3-venv mono-mcs mono-runtime
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
