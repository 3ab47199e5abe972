#!/usr/bin/env bash
# Checks that includes run one way through the layers: support -> protocol -> items (and label/,
# httpcache/) -> sdk -> tools. A file may include from its own layer or a lower one; the public
# header (<scalink/...>) is below all of them. Prints every include that climbs and fails if any.
#   scripts/check_layers.sh [SOURCE_DIR]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

folders=()
for f in support protocol items label httpcache sdk tools; do [ -d "$f" ] && folders+=("$f"); done

grep -rnE --include='*.h' --include='*.cpp' --include='*.c' \
  '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "${folders[@]}" |
  awk '
    BEGIN {
      rank["support"] = 0; rank["protocol"] = 1
      rank["items"] = 2; rank["label"] = 2; rank["httpcache"] = 2
      rank["sdk"] = 3; rank["tools"] = 4
    }
    {
      split($0, parts, ":"); file = parts[1]
      split($0, quoted, "\""); target = quoted[2]
      split(file, f, "/"); split(target, t, "/")
      if (!(f[1] in rank) || !(t[1] in rank)) next
      checked++
      if (rank[t[1]] > rank[f[1]]) { print "climbs a layer: " file " includes \"" target "\""; bad = 1 }
    }
    END {
      if (checked == 0) { print "no includes found: wrong folder?"; exit 1 }
      if (!bad) print checked " includes checked, none climbs a layer"
      exit bad
    }'
