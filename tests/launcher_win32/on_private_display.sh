#!/bin/sh
# Runs a command on an X server of its own (Xvfb takes the first free display number and says
# which once it accepts clients), with the wine programs of the prefix (KROM_WINEPREFIX) ended
# before and after, so the command's wine and the next test's start afresh on their own display.
#   on_private_display.sh COMMAND [ARGUMENT...]
set -u
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
xvfb=$!
tries=0
until grep -q . "$work/display" 2>/dev/null; do
  tries=$((tries + 1))
  if [ "$tries" -gt 300 ] || ! kill -0 "$xvfb" 2>/dev/null; then
    echo "Xvfb did not start" >&2
    rm -rf "$work"
    exit 1
  fi
  sleep 0.1
done
WINEPREFIX="$KROM_WINEPREFIX" wineserver -k 2>/dev/null
DISPLAY=":$(head -n 1 "$work/display")" "$@"
status=$?
WINEPREFIX="$KROM_WINEPREFIX" wineserver -k 2>/dev/null
kill "$xvfb" 2>/dev/null
wait "$xvfb" 2>/dev/null
rm -rf "$work"
exit "$status"
