#!/bin/bash
# KROM.exe as a player meets it, under wine on a private X server: the name dialog, the title
# menu, a round in which a sweep of the crosshair with the button held hits an enemy (its sound
# reaches the sound device), and Escape ending the program.
#   krom_exe_run.sh GAME_FOLDER WINE_RUN
# Sound goes through ALSA into a file: the .asoundrc in the test's HOME makes the default device
# write what wine plays. KROM_WINEPREFIX names a prefix for this test alone: its wine server is
# ended before and after, so the program's windows go to this test's display.
set -euo pipefail
: "${KROM_WINEPREFIX:?names a wine prefix for this test alone}"
EndWine() { WINEPREFIX="$KROM_WINEPREFIX" wineserver -k 2>/dev/null || true; }
game=$(cd "$1" && pwd)
wineRun=$(readlink -f "$2")
work=$(mktemp -d)
xvfb=""
krom=""
Finish() {
  [ -n "$krom" ] && kill "$krom" 2>/dev/null
  EndWine
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap Finish EXIT
Fail() {
  echo "FAILED: $*" >&2
  [ -f "$work/krom.log" ] && tail -n 20 "$work/krom.log" >&2
  [ -n "${DISPLAY:-}" ] && import -window root "$work/screen.png" 2>/dev/null &&
    cp "$work/screen.png" "${TMPDIR:-/tmp}/krom_exe_run_failed.png" &&
    echo "screen: ${TMPDIR:-/tmp}/krom_exe_run_failed.png" >&2
  exit 1
}

mkdir -p "$work/krom" "$work/home"
cp -r "$game/KROM.exe" "$game/DejaVuSans.ttf" "$game/files" "$work/krom/"
cat >"$work/home/.asoundrc" <<ALSA
pcm.!default {
  type file
  slave.pcm "null"
  file "$work/sound.raw"
  format "raw"
}
ALSA

# A private X server; it writes its display number when ready.
exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
read -r -t 30 number <&3 || Fail "Xvfb did not start"
export DISPLAY=":$number"

# Where wine puts the windows and how large it makes the game's depends on the display it
# finds, so the screens are told apart by what covers them, not by fixed places.
Screen() { import -window root png:- 2>/dev/null; }
# Pixels of the dialog's grey (240, 240, 240).
GreyPixels() {
  Screen | convert - -fill black +opaque '#F0F0F0' -format '%[fx:int(mean*w*h)]' info: 2>/dev/null
}
# Pixels clearly bluer than red: the round's sky; the title's sunset has none.
BluePixels() {
  Screen | convert - -channel RGB -separate -delete 1 -compose minus_dst -composite -threshold 8% \
    -format '%[fx:int(mean*w*h)]' info: 2>/dev/null
}
# Pixels that are not dark: a picture fills the screen.
LitPixels() {
  Screen | convert - -colorspace Gray -threshold 15% -format '%[fx:int(mean*w*h)]' info: 2>/dev/null
}
IsDialog() { [ "$(GreyPixels)" -gt 20000 ]; }
IsRound() { [ "$(BluePixels)" -gt 100000 ]; }
IsTitle() { [ "$(LitPixels)" -gt 300000 ] && [ "$(BluePixels)" -lt 1000 ] && [ "$(GreyPixels)" -lt 1000 ]; }
# Waits up to SECONDS for a screen state.
WaitFor() {
  local test=$1 seconds=$2
  for _ in $(seq $((seconds * 4))); do
    $test && return 0
    kill -0 "$krom" 2>/dev/null || Fail "KROM.exe ended before $test"
    sleep 0.25
  done
  Fail "no $test within $seconds s"
}
Click() { xdotool mousedown 1; sleep 0.3; xdotool mouseup 1; }
# Relative moves in steps of at most 40: wine reads the motion of the X pointer, which stops at
# the screen's edge, so one long move would be cut short.
Move() {
  local dx=$1 dy=$2 sx sy
  while [ "$dx" -ne 0 ] || [ "$dy" -ne 0 ]; do
    sx=$(( dx > 40 ? 40 : (dx < -40 ? -40 : dx) ))
    sy=$(( dy > 40 ? 40 : (dy < -40 ? -40 : dy) ))
    xdotool mousemove_relative -- "$sx" "$sy"
    dx=$((dx - sx)); dy=$((dy - sy))
    sleep 0.02
  done
}

cd "$work/krom"
EndWine
HOME="$work/home" "$wineRun" KROM.exe >"$work/krom.log" 2>&1 &
krom=$!

# The first run makes the prefix first.
WaitFor IsDialog 120
# With no window manager nobody hands out the keyboard: give it to the program's top window
# (again before each key: SDL may have replaced the window meanwhile).
FocusGame() {
  for window in $(xdotool search --onlyvisible --class 'krom.exe' 2>/dev/null); do
    xdotool windowfocus --sync "$window" 2>/dev/null || true
  done
}
FocusGame
xdotool key Return
WaitFor IsTitle 30
# The mouse is relative and starts in the top left corner: to the start button (400, 333 of
# the 800 x 600 screen).
Move 390 330
sleep 0.3
Click
WaitFor IsRound 30

# The enemies walk in from the left along rows of the lower half (y 300 to 480) at 60 pixels a
# second, so each takes half a second or more to cross a column: sweeping one column up and
# down the band with the button held, a pass every few tenths of a second, meets every enemy
# that crosses it. The first group comes in the round's second second, one more every eight.
Heard() {
  [ -s "$work/sound.raw" ] && python3 - "$work/sound.raw" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
sys.exit(0 if data.strip(b"\0") else 1)
PY
}
sleep 2
Move -200 -50
xdotool mousedown 1
heard=0
for _ in $(seq 120); do
  Move 0 210
  Move 0 -210
  if Heard; then heard=1; break; fi
  kill -0 "$krom" 2>/dev/null || Fail "KROM.exe ended during the round"
done
xdotool mouseup 1
sleep 1
# A hit plays its sound: the device received more than silence.
[ -s "$work/sound.raw" ] || Fail "nothing reached the sound device"
[ "$heard" -eq 1 ] || Fail "only silence reached the sound device (no hit heard)"

FocusGame
xdotool keydown Escape; sleep 0.3; xdotool keyup Escape
for _ in $(seq 60); do kill -0 "$krom" 2>/dev/null || break; sleep 0.25; done
kill -0 "$krom" 2>/dev/null && Fail "KROM.exe still runs after Escape"
status=0
wait "$krom" || status=$?
krom=""
[ "$status" -eq 0 ] || { cat "$work/krom.log" >&2; Fail "KROM.exe ended with $status"; }
echo "KROM.exe: name dialog, title menu, a round with a hit heard, Escape: all seen"
