#!/bin/sh
# Installs the Python binding as its README says, offline, into a fresh virtual environment
# (pip install ./bindings/python), then loads the library through it.
#   pip_install.sh PYTHON SOURCE_DIR WORK_DIR
# pip builds in the package's folder, so it works on a copy of the files the package is built from.
set -eu
python=$1 source=$2 work=$3
rm -rf "$work"
mkdir -p "$work/tree/bindings/python" "$work/tree/include"
cp "$source/bindings/gen_code_tables.py" "$work/tree/bindings/"
cp -r "$source/bindings/python/setup.py" "$source/bindings/python/scalink" "$work/tree/bindings/python/"
rm -f "$work/tree/bindings/python/scalink/_codes.py"
cp -r "$source/include/scalink" "$work/tree/include/"
if ! "$python" -m venv "$work/venv" >"$work/venv.log" 2>&1; then
  echo "skipped: $python cannot make a virtual environment with pip (Debian: python3-venv)"
  exit 77
fi
cd "$work/tree"
"$work/venv/bin/python" -m pip install --no-index --disable-pip-version-check ./bindings/python
cd "$work"
"$work/venv/bin/python" - <<'PY'
import scalink
assert scalink.code_text(264) == "no scale answered the identity request", scalink.code_text(264)
assert scalink.library().SDK_GetLastTaskError() == 0
print("installed:", scalink.__file__)
PY
