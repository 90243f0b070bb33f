#!/bin/bash
# Whole-process CPU of the game as a player runs it on a desktop without a graphics card: a
# private Xvfb at 1680 x 1050, the game from a copy of the game folder with the chosen screen
# (2 for 1680 x 1050, the desktop's own size; 0 for 800 x 600 and 1 for 1024 x 768, which are
# scaled up to the desktop), its name dialog answered, then SECONDS in the title menu and
# SECONDS in a round (enemies on screen), read from /proc: the process as a percentage of one core, and
# every thread that used more than 1 %. The machine has no sound card, so sound goes to SDL's
# dummy audio driver, which still runs the mixer's thread as a sound card would.
#
#   bench/xvfb_cpu.sh [GAME_FOLDER [SECONDS [DISPLAY_NUMBER [SCREEN]]]]
#
# GAME_FOLDER defaults to build/release/krom (KROM and files/ are copied from it);
# write_settings comes from the build folder beside it. Needs Xvfb and xdotool.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
gameFolder=$(cd "${1:-$here/build/release/krom}" && pwd)
seconds=${2:-10}
displayNumber=${3:-5}
screen=${4:-2}
# Where the start button lies on each screen (the pointer starts at the top-left corner).
case $screen in
  0) startButton="260 310" ;;
  1) startButton="360 440" ;;
  2) startButton="600 570" ;;
  *) echo "xvfb_cpu: SCREEN is 0, 1 or 2" >&2; exit 1 ;;
esac
writeSettings=$(dirname "$gameFolder")/bench/game/write_settings
ticks=$(getconf CLK_TCK)

for need in Xvfb xdotool ${SHOT:+import}; do
  command -v "$need" >/dev/null || { echo "xvfb_cpu: $need is missing (import: imagemagick)" >&2; exit 1; }
done
[ -x "$gameFolder/KROM" ] || { echo "xvfb_cpu: no $gameFolder/KROM" >&2; exit 1; }
[ -x "$writeSettings" ] || { echo "xvfb_cpu: no $writeSettings (build the target write_settings)" >&2; exit 1; }

work=$(mktemp -d /tmp/krom_xvfb_cpu_XXXXXX)
serverPid=
gamePid=
cleanUp() {
  set +e  # a killed process's status must not stop the rest of the cleaning up
  if [ -n "$gamePid" ]; then kill "$gamePid" 2>/dev/null; wait "$gamePid" 2>/dev/null; fi
  if [ -n "$serverPid" ]; then kill "$serverPid" 2>/dev/null; wait "$serverPid" 2>/dev/null; fi
  rm -rf "$work"
}
trap cleanUp EXIT

cp -r "$gameFolder/files" "$gameFolder/KROM" "$work/"
(cd "$work" && "$writeSettings" "$screen")

export DISPLAY=:$displayNumber
if xdotool getmouselocation >/dev/null 2>&1; then
  echo "xvfb_cpu: display $DISPLAY is taken; give another number" >&2
  exit 1
fi
Xvfb "$DISPLAY" -screen 0 1680x1050x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
serverPid=$!
for _ in $(seq 100); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

(cd "$work" && SDL_AUDIODRIVER=dummy exec ./KROM >"$work/game.log" 2>&1) &
gamePid=$!
timeout 20 xdotool search --sync --name Playername >/dev/null
sleep 0.5
xdotool key Return
timeout 20 xdotool search --sync --name Vollbild >/dev/null
sleep 2

# utime + stime of a /proc stat line (the name in parentheses may hold blanks).
Ticks() { sed 's/.*) //' "$1" | awk '{print $12 + $13}'; }

# Samples the process and its threads over the given seconds and prints one block.
Measure() {
  local label=$1 tid
  declare -A before
  local total0 total1
  total0=$(Ticks "/proc/$gamePid/stat")
  for tid in $(ls "/proc/$gamePid/task"); do before[$tid]=$(Ticks "/proc/$gamePid/task/$tid/stat" 2>/dev/null || echo 0); done
  sleep "$seconds"
  total1=$(Ticks "/proc/$gamePid/stat")
  awk -v l="$label" -v t=$((total1 - total0)) -v s="$seconds" -v hz="$ticks" \
    'BEGIN { printf "%s: %.1f %% of one core over %s s\n", l, 100 * t / hz / s, s }'
  for tid in $(ls "/proc/$gamePid/task"); do
    local now name
    now=$(Ticks "/proc/$gamePid/task/$tid/stat" 2>/dev/null || echo 0)
    name=$(cat "/proc/$gamePid/task/$tid/comm" 2>/dev/null || echo gone)
    awk -v n="$name" -v t=$((now - ${before[$tid]:-0})) -v s="$seconds" -v hz="$ticks" \
      'BEGIN { p = 100 * t / hz / s; if (p > 1) printf "  thread %-16s %.1f %%\n", n, p }'
  done
}

Measure "title menu"
[ -n "${SHOT:-}" ] && import -window root "${SHOT}menu.png"
# Onto the start button, and press it.
xdotool mousemove_relative -- $startButton
sleep 0.3
xdotool mousedown 1
sleep 0.2
xdotool mouseup 1
# The first group of enemies comes after about 1.7 s.
sleep 3
kill -0 "$gamePid" || { echo "xvfb_cpu: the game ended early" >&2; cat "$work/game.log" >&2; exit 1; }
Measure "round"
# SHOT=prefix keeps a picture of the screen in each state, to see what was measured
# (imagemagick's import).
[ -n "${SHOT:-}" ] && import -window root "${SHOT}round.png"
echo "threads now: $(cat /proc/$gamePid/task/*/comm | sort | uniq -c | tr -s ' \n' ' ')"
