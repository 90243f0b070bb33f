#!/usr/bin/env bash
# The launcher and the game on a desktop as players have them. Wayland: weston with its X11
# backend on a private Xvfb, so that xdotool's keys and clicks reach weston's clients and the
# screen can be captured; Qt on its wayland platform, SDL on its Wayland driver. X11: the same
# Xvfb alone. Each case starts its own servers (weston on a socket of its own) and ends them.
#
#   desktop_test.sh CASE GAME_DIR DIALOG_PROBE DESKTOP_ENTRY
#
# CASE launcher-wayland: the shaped launcher's cut-outs show the desktop in a capture, both
#      layouts come in one window that stays where it is, a box opens over it, its app id is the
#      entry's.
# CASE game-wayland: the name dialog waits for Enter and hands on what was typed, the screen
#      opens with the present path chosen for a desktop without a graphics card, the "Fehler"
#      box waits for Escape and the game-over box for Enter; every window's app id is the entry's.
# CASE identity-x11: both programs' windows carry the entry's StartupWMClass as class and
#      instance, and KROM's icon.
# CASE dialog-scale-x11: on a desktop of 96 and of 192 dots per inch (Xft.dpi loaded with xrdb,
#      as GNOME and KDE set it at 1x and 2x) the name dialog and the game's message boxes are
#      drawn at that scale: the name dialog at its size times the scale, the "Fehler" box as
#      large, the game-over box twice as large at 2x as at 1x; each box carries the entry's
#      class, Escape closes the "Fehler" box and Enter the game-over box.
#
# In a sanitized build KROM_SANITIZED_PRELOAD names the sanitizer's runtime and a library that
# keeps what the programs open loaded, so the leak check at exit still sees the graphics
# drivers they closed; the programs under test run with it, the servers and tools without.
set -euo pipefail
case=$1
gameDir=$(readlink -f "$2")
probe=$(readlink -f "$3")
entry=$4

wmClass=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$wmClass" ] || { echo "FAIL: the desktop entry names no StartupWMClass"; exit 1; }

work=$(mktemp -d)
servers=()
Cleanup() {
    local pid
    for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${servers[@]}"; do wait "$pid" 2>/dev/null || true; done
    # To look at the captures afterwards: KROM_DESKTOP_TEST_KEEP=FOLDER.
    if [ -n "${KROM_DESKTOP_TEST_KEEP:-}" ]; then cp "$work"/*.ppm "$KROM_DESKTOP_TEST_KEEP" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap Cleanup EXIT

Fail() {
    echo "FAIL: $*"
    for log in "$work"/*.log; do [ -s "$log" ] && { echo "--- $log"; tail -n 40 "$log"; }; done
    exit 1
}

# Waits up to $1 seconds for the command to succeed.
WaitFor() {
    local limit=$(( $1 * 10 )); shift
    for (( i = 0; i < limit; ++i )); do "$@" && return 0; sleep 0.1; done
    return 1
}

StartX() {
    Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    servers+=($!)
    WaitFor 20 test -s "$work/display" || Fail "Xvfb did not start"
    export DISPLAY=:$(head -n 1 "$work/display")
    unset WAYLAND_DISPLAY
}

# weston's output lies at the X screen's top-left corner (no window manager places it).
readonly outputWidth=1024 outputHeight=768
StartWeston() {
    export XDG_RUNTIME_DIR=$work/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    # No cursor theme to be found: weston and the programs draw libwayland-cursor's own pointer,
    # the same on every machine whatever themes it has (a larger one would reach past the corner
    # where the captures leave it out).
    export XCURSOR_PATH=$work/no-cursor-themes
    unset XCURSOR_THEME XCURSOR_SIZE
    mkdir "$XCURSOR_PATH"
    # A desktop of one colour that no picture of KROM uses, without panel or animations.
    cat >"$work/weston.ini" <<'EOF'
[core]
idle-time=0
[shell]
background-color=0xffff00ff
panel-position=none
locking=false
animation=none
close-animation=none
startup-animation=none
focus-animation=none
EOF
    local socket=krom-test-$$
    weston --backend=x11-backend.so --use-pixman --width=$outputWidth --height=$outputHeight \
        --socket="$socket" --config="$work/weston.ini" --log="$work/weston.log" >"$work/weston-clients.log" 2>&1 &
    servers+=($!)
    WaitFor 20 test -S "$XDG_RUNTIME_DIR/$socket" || Fail "weston did not start"
    export WAYLAND_DISPLAY=$socket
    ParkPointer
    WaitFor 20 IsColour $(( outputWidth / 2 )) 10 255 0 255 || Fail "weston's desktop was not drawn"
}

# weston's X11 backend takes the pointer's place from the X server when the pointer enters its
# window and follows it by relative motion after that: so the pointer leaves the output and
# comes in again where it is wanted.
PointerTo() {
    xdotool mousemove $(( outputWidth + 100 )) $(( outputHeight + 100 ))
    sleep 0.2
    xdotool mousemove "$1" "$2"
    sleep 0.2
}
# Keys go to the window under the X pointer, weston's; its cursor is drawn in a corner where the
# pictures are not read (see CheckLauncherPicture).
readonly parkX=$(( outputWidth - 36 )) parkY=$(( outputHeight - 36 ))
ParkPointer() {
    PointerTo $parkX $parkY
}
ClickAt() {
    PointerTo "$1" "$2"
    xdotool click 1
    sleep 0.2
    ParkPointer
}

# The X screen (and so weston's output) as a PPM picture.
Capture() {
    import -window root -depth 8 "ppm:$1" 2>/dev/null
}

# True when the screen's pixel at x y has the colour r g b.
IsColour() {
    Capture "$work/pixel.ppm" || return 1
    python3 - "$work/pixel.ppm" "$@" <<'EOF'
import sys
import re
data = open(sys.argv[1], 'rb').read()
header = re.match(rb'P6\s+(\d+)\s+(\d+)\s+255\s', data)
width = int(header.group(1))
pixels = data[header.end():]
x, y, r, g, b = map(int, sys.argv[2:7])
at = (y * width + x) * 3
sys.exit(0 if tuple(pixels[at:at + 3]) == (r, g, b) else 1)
EOF
}

# Where the launcher's window is and how its frame shows, from a capture: prints the X and Y of
# its top-left corner, then "ok" or what is wrong.
CheckLauncherPicture() {
    python3 - "$1" $parkX $parkY <<'EOF'
import sys
import re
data = open(sys.argv[1], 'rb').read()
header = re.match(rb'P6\s+(\d+)\s+(\d+)\s+255\s', data)
width = int(header.group(1))
pixels = data[header.end():]
def at(x, y):
    i = (y * width + x) * 3
    return tuple(pixels[i:i + 3])
desktop = (255, 0, 255)
# weston's cursor, parked here, is left out.
parkX, parkY = int(sys.argv[2]), int(sys.argv[3])
def cursor(x, y):
    return parkX - 8 <= x < parkX + 32 and parkY - 8 <= y < parkY + 32
# The window: the bounding box of what is not the desktop within weston's output.
xs, ys = [], []
for y in range(0, 768):
    row = [x for x in range(0, 1024) if at(x, y) != desktop and not cursor(x, y)]
    if row:
        xs += [row[0], row[-1]]
        ys.append(y)
left, top = min(xs), min(ys)
right, bottom = max(xs), max(ys)
bad = []
# 600 x 600 with a one-pixel transparent margin: the shape spans 598 x 598 from (1, 1) (the top
# line runs on to x = 600, outside the window).
if (right - left + 1, bottom - top + 1) != (599, 598):
    bad.append("shape box %dx%d" % (right - left + 1, bottom - top + 1))
ox, oy = left - 1, top - 1
cutAway = [(0, 0), (599, 599), (0, 300), (300, 599), (599, 300), (2, 201), (25, 300), (50, 399),
           (549, 201), (570, 300), (597, 399), (1, 300), (598, 300)]
inside = [(300, 300), (1, 1), (598, 598), (51, 300), (548, 300), (20, 199), (580, 401), (300, 590)]
for x, y in cutAway:
    if at(ox + x, oy + y) != desktop and not cursor(ox + x, oy + y):
        bad.append("cut-out %d,%d shows %s" % (x, y, at(ox + x, oy + y)))
for x, y in inside:
    if at(ox + x, oy + y) == desktop:
        bad.append("window %d,%d shows the desktop" % (x, y))
# The notches: every pixel shows the desktop (they were black before).
for x0 in (2, 549):
    for y in range(201, 400):
        for x in range(x0, x0 + 49):
            if at(ox + x, oy + y) != desktop and not cursor(ox + x, oy + y):
                bad.append("notch pixel %d,%d" % (x, y))
                break
        else:
            continue
        break
print(ox, oy, "; ".join(bad) if bad else "ok")
EOF
}

# The visible X window of that title, once it has settled (SDL may replace a window right after
# showing it); empty when none came within 30 s.
XWindow() {
    WaitFor 30 xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.5
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -n 1
}
# A key into the X window: focused, with the pointer over it (no window manager gives focus).
KeyInto() {
    xdotool mousemove --window "$1" 10 10 windowfocus --sync "$1" key "$2"
}
# The instance and the class of an X window, as xprop shows WM_CLASS.
ClassOf() {
    xprop -id "$1" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = //p'
}

# Runs a program under test in the background (`Program PROGRAM... &`), with the sanitized
# build's preload where there is one; exec makes $! the program itself, so ending it ends the
# program.
Program() {
    LD_PRELOAD=${KROM_SANITIZED_PRELOAD:-} exec "$@"
}

# A folder to run the programs in, with the game's files.
PlayFolder() {
    mkdir -p "$work/play"
    ln -s "$gameDir/files" "$work/play/files"
    cd "$work/play"
}

case $case in
launcher-wayland)
    StartX
    StartWeston
    PlayFolder
    WAYLAND_DEBUG=client QT_QPA_PLATFORM=wayland Program "$gameDir/launcher" >"$work/launcher.out" 2>"$work/launcher.log" &
    launcher=$!
    servers+=($launcher)
    # The main layout's panel is dark green: the window is up once something else shows.
    WaitFor 30 grep -q 'set_app_id' "$work/launcher.log" || Fail "the launcher made no window"
    sleep 1
    Capture "$work/main.ppm"
    read -r x y result < <(CheckLauncherPicture "$work/main.ppm")
    [ "$result" = ok ] || Fail "main layout: $result"
    echo "main layout at $x,$y: cut-outs transparent"

    # Optionen, then Zurück (the same place in both layouts), each time the same window.
    for layout in settings main; do
        ClickAt $(( x + 358 )) $(( y + 414 ))
        sleep 1
        Capture "$work/$layout.ppm"
        read -r nx ny result < <(CheckLauncherPicture "$work/$layout.ppm")
        [ "$result" = ok ] || Fail "$layout layout: $result"
        [ "$nx,$ny" = "$x,$y" ] || Fail "$layout layout moved the window from $x,$y to $nx,$ny"
        cmp -s "$work/main.ppm" "$work/$layout.ppm" && [ $layout = settings ] && Fail "the settings did not open"
        echo "$layout layout at $nx,$ny: cut-outs transparent"
    done
    toplevels=$(grep -c 'xdg_surface@[0-9]*\.get_toplevel' "$work/launcher.log" || true)
    [ "$toplevels" = 1 ] || Fail "$toplevels windows for the two layouts"
    grep -q "set_app_id(\"$wmClass\")" "$work/launcher.log" || Fail "the launcher's app id is not $wmClass"
    echo "one window for both layouts; app id $wmClass"

    # Visit's box opens over the launcher: what changed on the screen lies inside its window.
    Capture "$work/before-box.ppm"
    ClickAt $(( x + 477 )) $(( y + 414 ))
    sleep 1
    Capture "$work/box.ppm"
    result=$(python3 - "$work/before-box.ppm" "$work/box.ppm" $x $y $parkX $parkY <<'EOF'
import re, sys
def load(name):
    data = open(name, 'rb').read()
    header = re.match(rb'P6\s+(\d+)\s+(\d+)\s+255\s', data)
    return int(header.group(1)), data[header.end():]
width, before = load(sys.argv[1])
_, after = load(sys.argv[2])
x0, y0, parkX, parkY = map(int, sys.argv[3:7])
changed = outside = 0
for y in range(768):
    for x in range(1024):
        i = (y * width + x) * 3
        if before[i:i + 3] != after[i:i + 3] and not (parkX - 8 <= x < parkX + 32 and parkY - 8 <= y < parkY + 32):
            changed += 1
            if not (x0 <= x < x0 + 600 and y0 <= y < y0 + 600):
                outside += 1
print("ok" if changed > 2000 and outside == 0 else "%d pixels changed, %d outside the launcher" % (changed, outside))
EOF
)
    [ "$result" = ok ] || Fail "the Visit box: $result"
    grep -q 'xdg_toplevel@[0-9]*\.set_parent(xdg_toplevel@' "$work/launcher.log" || Fail "the box has no parent window"
    xdotool key Return
    sleep 0.5
    echo "Visit box over the launcher"

    # The close button ends the launcher.
    ClickAt $(( x + 584 )) $(( y + 16 ))
    WaitFor 20 bash -c "! kill -0 $launcher 2>/dev/null" || Fail "the close button did not end the launcher"
    wait $launcher || Fail "the launcher ended with status $?"
    ;;

game-wayland)
    StartX
    StartWeston
    PlayFolder
    # In a sanitized build: SDL's Wayland driver keeps blocks at exit inside SDL's own functions,
    # which a suppression could tell apart from ours only by hiding SDL allocations that we leak
    # too; the layer's own releases are checked under SDL's dummy driver by the media tests.
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    WAYLAND_DEBUG=client SDL_VIDEODRIVER=wayland SDL_AUDIODRIVER=dummy Program "$probe" >"$work/probe.out" 2>"$work/probe.log" &
    game=$!
    servers+=($game)
    WaitFor 30 grep -q '^asking' "$work/probe.out" || Fail "the game did not ask for the name"
    grep -q '^driver: wayland$' "$work/probe.out" || Fail "not on SDL's Wayland driver: $(head -n 1 "$work/probe.out")"
    # The dialog stays until it is answered.
    sleep 2
    kill -0 $game 2>/dev/null || Fail "the game ended while the dialog should wait"
    grep -q '^name:' "$work/probe.out" && Fail "the dialog ended by itself: $(grep '^name:' "$work/probe.out")"
    xdotool key BackSpace BackSpace BackSpace type Wayland
    xdotool key Return
    WaitFor 20 grep -q '^name:' "$work/probe.out" || Fail "Enter did not end the dialog"
    grep -qx 'name: UnknWayland' "$work/probe.out" || Fail "the name came out as $(grep '^name:' "$work/probe.out")"
    echo "name dialog: waited, then $(grep '^name:' "$work/probe.out")"
    WaitFor 30 grep -q '^path:' "$work/probe.out" || Fail "the screen did not open"
    path=$(sed -n 's/^path: //p' "$work/probe.out")
    echo "present path: $path"
    # Without a graphics card a window surface (SDL's emulation over its renderer) is cheaper
    # than scaling through software OpenGL at every frame.
    [ "$path" = "window surface" ] || Fail "present path $path on a desktop without a graphics card"
    for box in Fehler:Escape Schade...:Return; do
        title=${box%%:*} key=${box#*:}
        sleep 1
        kill -0 $game 2>/dev/null || Fail "the game ended before the $title box was answered"
        xdotool key "$key"
        WaitFor 20 grep -qx "box closed: $title" "$work/probe.out" || Fail "$key did not close the $title box"
    done
    wait $game || Fail "the game ended with status $?"
    toplevels=$(grep -c 'xdg_surface@[0-9]*\.get_toplevel' "$work/probe.log" || true)
    appIds=$(grep -c "xdg_toplevel@[0-9]*\.set_app_id(\"$wmClass\")" "$work/probe.log" || true)
    [ "$toplevels" -ge 4 ] && [ "$appIds" = "$toplevels" ] ||
        Fail "$appIds of $toplevels windows (name dialog, screen, two boxes) have the app id $wmClass"
    echo "message boxes answered; app id $wmClass on all $toplevels windows"
    ;;

identity-x11)
    StartX
    PlayFolder
    IconSideOf() {
        xprop -id "$1" -notype 32c _NET_WM_ICON | sed -n 's/^_NET_WM_ICON = \([0-9]*\), \([0-9]*\),.*/\1x\2/p'
    }
    QT_QPA_PLATFORM=xcb Program "$gameDir/launcher" >"$work/launcher.log" 2>&1 &
    servers+=($!)
    launcherWindow=$(XWindow 'KROM Launcher v1')
    [ -n "$launcherWindow" ] || Fail "no launcher window"
    SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy Program "$probe" >"$work/probe.out" 2>"$work/probe.log" &
    servers+=($!)
    dialogWindow=$(XWindow Playername)
    [ -n "$dialogWindow" ] || Fail "no name dialog"
    for window in launcher:$launcherWindow dialog:$dialogWindow; do
        name=${window%%:*} id=${window#*:}
        class=$(ClassOf "$id")
        [ "$class" = "\"$wmClass\", \"$wmClass\"" ] || Fail "the $name's class is $class"
        icon=$(IconSideOf "$id")
        [ -n "$icon" ] || Fail "the $name has no icon"
        echo "$name: class $class, icon $icon"
    done
    # The screen window too.
    KeyInto "$dialogWindow" Return
    # The screen's window is the one left once the present path is chosen.
    WaitFor 30 grep -q '^path:' "$work/probe.out" || Fail "the screen did not open"
    screenWindow=$(XWindow Vollbild)
    [ -n "$screenWindow" ] || Fail "no screen window"
    class=$(ClassOf "$screenWindow")
    [ "$class" = "\"$wmClass\", \"$wmClass\"" ] || Fail "the screen's class is $class"
    [ -n "$(IconSideOf "$screenWindow")" ] || Fail "the screen has no icon"
    echo "screen: class $class"
    ;;
dialog-scale-x11)
    # Size of a window as xwininfo tells it: WIDTHxHEIGHT.
    SizeOf() {
        xwininfo -id "$1" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}'
    }
    for dpi in 96 192; do
        StartX
        # What a desktop loads with xrdb; Xvfb keeps it after xrdb has left (-noreset).
        printf 'Xft.dpi:\t%s\n' $dpi | xrdb -nocpp -merge
        PlayFolder
        SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy Program "$probe" >"$work/probe.out" 2>"$work/probe.log" &
        game=$!
        servers+=($game)
        dialogWindow=$(XWindow Playername)
        [ -n "$dialogWindow" ] || Fail "no name dialog at $dpi dpi"
        size=$(SizeOf "$dialogWindow")
        want=$(( 300 * dpi / 96 ))x$(( 130 * dpi / 96 ))
        [ "$size" = "$want" ] || Fail "the name dialog is $size at $dpi dpi, not $want"
        echo "$dpi dpi: name dialog $size"
        KeyInto "$dialogWindow" Return
        WaitFor 20 grep -q '^name: Unknown$' "$work/probe.out" || Fail "Enter did not answer the dialog at $dpi dpi"

        for box in Fehler:Escape Schade...:Return; do
            title=${box%%:*} key=${box#*:}
            boxWindow=$(XWindow "$title")
            [ -n "$boxWindow" ] || Fail "no $title box at $dpi dpi"
            size=$(SizeOf "$boxWindow")
            class=$(ClassOf "$boxWindow")
            [ "$class" = "\"$wmClass\", \"$wmClass\"" ] || Fail "the $title box's class is $class"
            echo "$dpi dpi: $title box $size, class $class"
            case $title in
            Fehler) [ "$size" = "$want" ] || Fail "the Fehler box is $size at $dpi dpi, not the name dialog's $want";;
            *) if [ $dpi = 96 ]; then gameOver1x=$size; else
                   python3 -c 'import sys; a, b = (map(int, s.split("x")) for s in sys.argv[1:3]); sys.exit(0 if all(1.9 <= y / x <= 2.1 for x, y in zip(a, b)) else 1)' \
                       "$gameOver1x" "$size" || Fail "the game-over box is $size at 2x, $gameOver1x at 1x"
               fi;;
            esac
            Capture "$work/box-$dpi-${title%...}.ppm"
            KeyInto "$boxWindow" "$key"
            WaitFor 20 grep -qx "box closed: $title" "$work/probe.out" || Fail "$key did not close the $title box at $dpi dpi"
        done
        wait $game || Fail "the game ended with status $? at $dpi dpi"
        for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
        servers=()
        cd "$work"
        rm -rf "$work/play" "$work/display"
    done
    ;;
*)
    echo "usage: $0 launcher-wayland|game-wayland|identity-x11|dialog-scale-x11 GAME_DIR DIALOG_PROBE DESKTOP_ENTRY" >&2
    exit 2
    ;;
esac
