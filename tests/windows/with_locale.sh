#!/bin/sh
# with_locale.sh FOLDER LOCALE CHARMAP -- COMMAND...
# Runs COMMAND with LC_ALL=LOCALE.CHARMAP, the locale compiled into FOLDER when the machine lacks it
# (Wine takes the ANSI code page from the locale, and names files in its character set). Exits 77
# (skipped) when the locale can be neither found nor made.
set -u
folder=$1 locale=$2 charmap=$3
shift 4
name=$locale.$charmap
if ! locale -a 2>/dev/null | grep -qix "$locale.$(echo "$charmap" | tr -d -)"; then
  if [ ! -d "$folder/$name" ]; then
    # Made aside and renamed into place: tests running at the same time never see half of it.
    mkdir -p "$folder"
    localedef -i "$locale" -f "$charmap" "$folder/$name.$$" >/dev/null 2>&1 || {
      echo "cannot make the locale $name (package locales): skipped"
      exit 77
    }
    mv -T "$folder/$name.$$" "$folder/$name" 2>/dev/null || rm -rf "$folder/$name.$$"
  fi
  export LOCPATH="$folder"
fi
LC_ALL=$name exec "$@"
