#!/bin/sh
# Writes docs/file-formats.md from the items' own field tables (scalink-dev columns --markdown).
#   scripts/file_formats.sh           regenerate the file (build first)
#   scripts/file_formats.sh --check   fail, showing the difference, when the committed file is stale
# The program is $SCALINK_DEV, else $BUILD_DIR/tools/devtool/scalink-dev (BUILD_DIR defaults to build).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cli=${SCALINK_DEV:-$root/${BUILD_DIR:-build}/tools/devtool/scalink-dev}
doc=$root/docs/file-formats.md
if [ ! -x "$cli" ]; then
  echo "file_formats.sh: $cli not found; build first (scripts/build.sh)" >&2
  exit 2
fi
tmp=$(mktemp)
trap 'rm -f "$tmp"' EXIT
"$cli" columns --markdown >"$tmp"
if [ "${1:-}" = "--check" ]; then
  if ! diff -u "$doc" "$tmp"; then
    echo "docs/file-formats.md is out of date: run scripts/file_formats.sh and commit the result" >&2
    exit 1
  fi
  exit 0
fi
mkdir -p "$root/docs"
cp "$tmp" "$doc"
echo "wrote $doc"
