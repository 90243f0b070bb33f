#!/bin/sh
# Runs a test program as the unprivileged user "nobody" when started as root, so the cases
# about files a program may not write run in CI too (root may write any file). Started by any
# other user, the program simply runs.
#
# The program runs from a copy in a fresh temporary folder, because the build folder may lie
# where nobody can't reach it; a LeakSanitizer suppression file named in LSAN_OPTIONS goes along.
set -eu
if [ "$(id -u)" -ne 0 ]; then exec "$@"; fi

program=$1
shift
place=$(mktemp -d)
trap 'rm -rf "$place"' EXIT
cp "$program" "$place/"
suppressions=$(printf '%s' "${LSAN_OPTIONS:-}" | sed -n 's/.*suppressions=\([^:]*\).*/\1/p')
if [ -n "$suppressions" ] && [ -r "$suppressions" ]; then
  cp "$suppressions" "$place/lsan.supp"
  LSAN_OPTIONS=$(printf '%s' "$LSAN_OPTIONS" | sed "s|suppressions=[^:]*|suppressions=$place/lsan.supp|")
  export LSAN_OPTIONS
fi
chmod -R a+rX "$place"
cd "$place"
status=0
HOME="$place" setpriv --reuid=nobody --regid=nogroup --clear-groups "./$(basename "$program")" "$@" || status=$?
exit "$status"
