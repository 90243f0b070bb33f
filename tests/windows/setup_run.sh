#!/bin/bash
# KROM-Setup.exe as a player meets it, under wine in a fresh prefix of its own on a private X
# server, the display at 150 % (144 dpi):
#   1. a silent install (/S) puts the programs, the media, LocVersion.txt, a Start-menu shortcut
#      whose working folder is the install folder and the installed-programs entry in place, in
#      %LOCALAPPDATA%\Programs\KROM;
#   2. the launcher started from that shortcut, from another folder, opens its window at its
#      planned size and works in the install folder, writing nothing where it was started;
#   3. installing again keeps Data.krm, DataG.krm and a KROM.exe the updater made newer, and
#      replaces an older one;
#   4. the silent uninstall leaves no program file, shortcut or entry and keeps the player's
#      files (nobody was asked); with none, the folder goes too.
#   setup_run.sh SETUP GAME_DIR GAME_VERSION PLAYER_FILES_DIR
# The prefix, the display and every file end with the test. Exit 125 when wine itself could not
# start, so that is not taken for a fault of the installer.
set -euo pipefail
export LC_ALL=C.UTF-8
setup=$(readlink -f "$1")
game=$(cd "$2" && pwd)
version=$3
playerFiles=$(cd "$4" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/krom-setup-XXXXXX")
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
xvfb=""
Finish() {
  wineserver -k 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap Finish EXIT
Fail() {
  echo "FAILED: $*" >&2
  exit 1
}

exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
read -r -t 30 number <&3 || Fail "Xvfb did not start"
export DISPLAY=":$number"

# A fresh prefix, once more when wine's first boot fails (it seldom does, and not for us).
for try in 1 2; do
  # Its status says nothing (it fails on the 32-bit parts a 64-bit wine lacks): the registry,
  # written when the wine server ends, does.
  wineboot -i >"$work/boot.log" 2>&1 </dev/null || true
  wineserver -w 2>/dev/null || true
  [ -f "$WINEPREFIX/system.reg" ] && break
  wineserver -k 2>/dev/null || true
  if [ "$try" -eq 2 ]; then
    echo "WINE DID NOT START: wineboot could not make a prefix (not a fault of the installer)" >&2
    tail -n 5 "$work/boot.log" >&2
    exit 125
  fi
  rm -rf "$WINEPREFIX"
done
Reg() { wine reg "$@" 2>/dev/null </dev/null; }
# 150 %: the manifest's DPI awareness and the launcher's own sizes are what keep it right.
Reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null
Reg add 'HKCU\Software\Wine\Fonts' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null
wineserver -k 2>/dev/null || true

Install() { wine "$setup" /S </dev/null >"$work/setup.log" 2>&1 || Fail "the setup ended with $?"; }
entryKey='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\KROM'

# 1. The silent install.
Install
users="$WINEPREFIX/drive_c/users"
folder=$(find "$users" -maxdepth 6 -type d -path '*/AppData/Local/Programs/KROM' | head -n 1)
[ -n "$folder" ] || Fail "nothing installed under %LOCALAPPDATA%\\Programs\\KROM"
for file in launcher.exe KROM.exe DejaVuSans.ttf files/schließen.bmp licenses uninstall.exe; do
  [ -e "$folder/$file" ] || Fail "$file was not installed"
done
cmp -s "$folder/KROM.exe" "$game/KROM.exe" || Fail "the installed KROM.exe is not the build's"
[ "$(tr -d '\r\n' <"$folder/LocVersion.txt")" = "$version" ] || Fail "LocVersion.txt does not hold $version"
shortcut=$(find "$users" -path '*/Start Menu/Programs/KROM.lnk' | head -n 1)
[ -n "$shortcut" ] || Fail "no Start-menu shortcut"
[ -z "$(find "$users" -path '*/Desktop/KROM.lnk')" ] || Fail "a desktop shortcut nobody chose"
# The shortcut's target and working folder (the shell link's link info and string data).
IFS='|' read -r target workingFolder < <(/usr/bin/python3 - "$shortcut" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
flags = struct.unpack_from("<I", data, 0x14)[0]
at = 0x4C
if flags & 0x1:
    at += 2 + struct.unpack_from("<H", data, at)[0]
target = ""
if flags & 0x2:
    basePath = at + struct.unpack_from("<I", data, at + 16)[0]
    target = data[basePath:data.index(b"\0", basePath)].decode("cp1252")
    at += struct.unpack_from("<I", data, at)[0]
strings = {}
for bit in (0x4, 0x8, 0x10, 0x20, 0x40):
    if flags & bit:
        count = struct.unpack_from("<H", data, at)[0]
        size = count * 2 if flags & 0x80 else count
        strings[bit] = data[at + 2:at + 2 + size].decode("utf-16-le" if flags & 0x80 else "cp1252")
        at += 2 + size
print(target + "|" + strings.get(0x10, ""))
PY
)
windowsFolder=$(wine winepath -w "$folder" 2>/dev/null </dev/null | tr -d '\r')
[ "$workingFolder" = "$windowsFolder" ] || Fail "the shortcut works in '$workingFolder', not '$windowsFolder'"
[ "$target" = "$windowsFolder\\launcher.exe" ] || Fail "the shortcut starts '$target', not launcher.exe"
entry=$(Reg query "$entryKey") || Fail "no entry in the installed programs"
for value in "DisplayName    REG_SZ    KROM" "DisplayVersion    REG_SZ    $version" \
             "Publisher    REG_SZ    Quillmarsh Games" "DisplayIcon    REG_SZ    $windowsFolder\\launcher.exe,0" \
             "UninstallString    REG_SZ    \"$windowsFolder\\uninstall.exe\"" "EstimatedSize    REG_DWORD"; do
  grep -qF "$value" <<<"$entry" || Fail "the installed-programs entry lacks '$value': $entry"
done

# 2. The launcher from the shortcut, started in another folder.
mkdir "$work/elsewhere"
(cd "$work/elsewhere" && wine start /unix "$shortcut" </dev/null >/dev/null 2>&1) || Fail "start could not open the shortcut"
window=""
for _ in $(seq 120); do
  window=$(xdotool search --onlyvisible --name '^KROM Launcher v1$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
  sleep 0.5
done
[ -n "$window" ] || Fail "the launcher's window did not open"
size=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
[ "$size" = "600x600" ] || Fail "the launcher's window is $size at 144 dpi, not its planned 600x600"
[ -z "$(ls -A "$work/elsewhere")" ] || Fail "the launcher wrote into the folder it was started from: $(ls -A "$work/elsewhere")"
[ -e "$folder/DataG.krm" ] || Fail "the launcher did not work in the install folder (no DataG.krm there)"
wineserver -k 2>/dev/null || true

# 3. Installing again: the player's files stay; a newer game program stays, an older one goes.
cp "$playerFiles/Data.krm" "$playerFiles/DataG.krm" "$folder/"
printf 'a newer game program' >"$folder/KROM.exe"
printf '%s\r\n' "$((version + 1))" >"$folder/LocVersion.txt"
Install
cmp -s "$folder/Data.krm" "$playerFiles/Data.krm" || Fail "the second install changed Data.krm"
cmp -s "$folder/DataG.krm" "$playerFiles/DataG.krm" || Fail "the second install changed DataG.krm"
[ "$(cat "$folder/KROM.exe")" = "a newer game program" ] || Fail "the second install replaced a newer KROM.exe"
[ "$(tr -d '\r\n' <"$folder/LocVersion.txt")" = "$((version + 1))" ] || Fail "the second install changed a newer LocVersion.txt"
printf 'an older game program' >"$folder/KROM.exe"
printf '%s\r\n' "$((version - 1))" >"$folder/LocVersion.txt"
Install
cmp -s "$folder/KROM.exe" "$game/KROM.exe" || Fail "the install kept an older KROM.exe"
[ "$(tr -d '\r\n' <"$folder/LocVersion.txt")" = "$version" ] || Fail "the install left an older LocVersion.txt"
cmp -s "$folder/Data.krm" "$playerFiles/Data.krm" || Fail "the third install changed Data.krm"

# 4. The silent uninstall. It runs from a copy of itself in the temporary folder: wait for it.
Uninstall() {
  wine "$folder/uninstall.exe" /S </dev/null >/dev/null 2>&1 || Fail "the uninstaller ended with $?"
  # Then the wine server, ending with the last program, says the uninstaller is done.
  for _ in $(seq 120); do
    [ -e "$folder/uninstall.exe" ] || [ -e "$folder/launcher.exe" ] || break
    sleep 0.5
  done
  wineserver -w 2>/dev/null || true
}
Uninstall
left=$(cd "$folder" && find . -mindepth 1 | sort | tr '\n' ' ')
[ "$left" = "./Data.krm ./DataG.krm " ] || Fail "the uninstall left '$left', not the player's two files"
[ -z "$(find "$users" -name 'KROM.lnk')" ] || Fail "a shortcut is left"
Reg query "$entryKey" >/dev/null && Fail "the installed-programs entry is left"

Install
rm "$folder/Data.krm" "$folder/DataG.krm"
Uninstall
[ ! -e "$folder" ] || Fail "with no player's files the uninstall left $(ls -A "$folder")"
echo "KROM-Setup.exe: installed, started from its shortcut, upgraded, uninstalled: all as wanted"
