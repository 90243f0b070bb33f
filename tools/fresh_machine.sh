#!/usr/bin/env bash
# Runs krom.sh's commands each first on a machine of its own, as a newcomer's server or a maker's
# build machine is: a pristine Debian 12 root (mmdebstrap: apt, git and ca-certificates alone),
# entered as root without a locale, into which this repository's checked-out commit is cloned.
# Prints a table of each command's result and time. Run it before a release; each command
# takes minutes, the test command the longest.
#
#   tools/fresh_machine.sh [COMMAND...]
#
# COMMAND is one of play (play --xvfb, until the launcher's window shows), package, release
# (release 2), web, windows, fuzz (fuzz 10: each target 10 s) and test (run after play, in
# play's root, offline but for apt): the default is all of them. Uncommitted changes are not in
# the clone.
#
# The pristine root is made once and kept as a tarball in $KROM_FRESH_CACHE (default
# ~/.cache/krom-fresh), so each root starts in seconds; the roots are unpacked under
# $KROM_FRESH_WORK (default /var/tmp/krom-fresh) and removed after their command (KROM_FRESH_KEEP=1
# keeps them). Each command's output, with the seconds since its start, goes to
# $KROM_FRESH_WORK/COMMAND.log. Needs root and mmdebstrap; the commands run under nice -n 10.
set -euo pipefail
repo=$(git -C "$(dirname "$(readlink -f "$0")")" rev-parse --show-toplevel)
# The commit the roots clone, as it stands now (the repository may move on during the run).
commit=$(git -C "$repo" rev-parse --short HEAD)
cache=${KROM_FRESH_CACHE:-$HOME/.cache/krom-fresh}
work=${KROM_FRESH_WORK:-/var/tmp/krom-fresh}
base=$cache/bookworm.tar
readonly path=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
# How long play may take to show the launcher's window, and any command to end.
readonly playLimit=3600 commandLimit=7200

[ "$(id -u)" -eq 0 ] || { echo "$0: needs root (chroot, mounts)" >&2; exit 1; }
commands=("$@")
[ ${#commands[@]} -ne 0 ] || commands=(play test package release web windows fuzz)
for command in "${commands[@]}"; do
  case $command in
    play|test|package|release|web|windows|fuzz) ;;
    *) echo "$0: no command $command (play, test, package, release, web, windows, fuzz)" >&2; exit 2 ;;
  esac
done
mkdir -p "$cache" "$work"

if [ ! -f "$base" ]; then
  echo "Making the pristine root $base (mmdebstrap, a few minutes)"
  mmdebstrap --quiet --variant=apt --format=tar --include=git,ca-certificates bookworm "$base.partial"
  mv "$base.partial" "$base"
fi

roots=()
# Ends what still runs inside ROOT, then takes its mounts away, innermost first.
Release() {
  local root=$1 proc mount
  for proc in /proc/[0-9]*; do
    if [ "$(readlink "$proc/root" 2>/dev/null)" = "$root" ]; then kill -KILL "${proc#/proc/}" 2>/dev/null || true; fi
  done
  sleep 0.5
  for mount in $(findmnt -rn -o TARGET | grep -F "$root/" | sort -r); do umount -l "$mount"; done
}
# Removes ROOT, never across a mount (--one-file-system), and only once nothing is mounted in it.
Remove() {
  local root=$1
  Release "$root"
  if findmnt -rn -o TARGET | grep -qF "$root/"; then
    echo "$root still has mounts; left in place" >&2
    return
  fi
  [ -n "${KROM_FRESH_KEEP:-}" ] || rm -rf --one-file-system "$root"
}
trap 'for root in "${roots[@]}"; do Remove "$root"; done' EXIT

# A fresh root for NAME in $madeRoot with the clone in /root/krom.
MakeRoot() {
  madeRoot=$work/root-$1
  [ -e "$madeRoot" ] && Remove "$madeRoot"
  mkdir -p "$madeRoot"
  roots+=("$madeRoot")
  tar -xf "$base" -C "$madeRoot"
  cp /etc/resolv.conf "$madeRoot/etc/resolv.conf"
  git clone --quiet --no-hardlinks "$repo" "$madeRoot/root/krom"
  git -C "$madeRoot/root/krom" checkout --quiet --detach "$commit"
  Mount "$madeRoot"
}
# The kernel's file systems and the devices, as a booted machine has them.
Mount() {
  local dir
  mountpoint -q "$1/proc" || mount -t proc proc "$1/proc"
  for dir in sys dev dev/pts dev/shm; do mountpoint -q "$1/$dir" || mount --bind "/$dir" "$1/$dir"; done
}

# Runs ./krom.sh ARGS... in ROOT as a fresh root shell would (no locale, root's home), its output
# into LOG, each line with the seconds since the start.
InRoot() {
  local root=$1 log=$2; shift 2
  env -i HOME=/root PATH=$path nice -n 10 chroot "$root" /bin/bash -c 'cd /root/krom && exec "$@"' krom "$@" 2>&1 |
    Stamp >>"$log"
  return "${PIPESTATUS[0]}"
}
Stamp() {
  local start=$SECONDS line
  while IFS= read -r line; do printf '%5d %s\n' $((SECONDS - start)) "$line"; done
}

# The last line of a log that is not a build step, without its time.
LastLine() {
  { grep -v '^ *[0-9]* \[' "$1" || true; } | tail -n 1 | sed -E 's/^ *[0-9]+ //'
}
Minutes() {
  printf '%d min %02d s' $(($1 / 60)) $(($1 % 60))
}
# When a command's log shows the step after installing the packages: the time apt took.
AptTime() {
  local steps at=""
  steps=$(grep -E '^ *[0-9]+ == ' "$1" | head -n 2) || true
  if grep -q "== Installing" <<<"$steps"; then at=$(sed -n 2p <<<"$steps" | awk '{print $1}'); fi
  if [ -n "$at" ]; then printf 'apt and setup %s; ' "$(Minutes "$at")"; fi
  { grep -E '^ *[0-9]+ Need to get ' "$1" || true; } | sed -E 's/^ *[0-9]+ Need to get ([^ ]+ [^ ]+).*/\1 fetched; /' | tr -d '\n'
}

table=("| command, first in a pristine root | result | time |" "|---|---|---|")
failed=0
Record() {
  table+=("| \`$1\` | $2 | $(Minutes "$3") |")
  echo "$1: $2 ($(Minutes "$3"))"
}

# play --xvfb until the launcher's window shows on its virtual display, seen from here (the root
# shares this machine's X sockets); then it is ended. test follows in the same root.
RunPlay() {
  local root log=$work/play.log start=$SECONDS display="" pid result=""
  MakeRoot play
  root=$madeRoot
  : >"$log"
  setsid bash -c "$(declare -f InRoot Stamp); path=$path; InRoot '$root' '$log' ./krom.sh play --xvfb" &
  pid=$!
  while [ $((SECONDS - start)) -lt $playLimit ] && kill -0 $pid 2>/dev/null; do
    display=${display:-$(sed -n 's/^ *[0-9]* Virtual display \(:[0-9]*\)$/\1/p' "$log")}
    if [ -n "$display" ] && DISPLAY=$display xdotool search --onlyvisible --name '^KROM Launcher' >/dev/null 2>&1; then
      result="works: $(AptTime "$log")the launcher's window showed"
      break
    fi
    sleep 2
  done
  local took=$((SECONDS - start))
  kill -TERM -- -$pid 2>/dev/null || true
  wait $pid 2>/dev/null || true
  Release "$root"
  [ -n "$result" ] || { result="**fails**: no launcher window (see $log)"; failed=1; }
  Record "./krom.sh play --xvfb" "$result" $took
  playRoot=$root
  printf '%s\n' "${commands[@]}" | grep -qx test || Remove "$root"
}

# A command in ROOT (a fresh one unless given) that works when it ends well and leaves FILE.
RunCommand() {
  local name=$1 file=$2 root=$3; shift 3
  local log=$work/$name.log start=$SECONDS status=0 result
  [ -n "$root" ] || { MakeRoot "$name"; root=$madeRoot; }
  : >"$log"
  timeout --kill-after=60 $commandLimit bash -c "$(declare -f InRoot Stamp); path=$path; InRoot \"\$@\"" \
    run "$root" "$log" "$@" || status=$?
  local took=$((SECONDS - start))
  if [ $status -eq 0 ] && [ -e "$root/root/krom/$file" ]; then
    result="works: $(AptTime "$log")$file"
  else
    result="**fails** with status $status: $(LastLine "$log") (see $log)"
    failed=1
  fi
  Record "$*" "$result" $took
  Remove "$root"
}

# test: the packages with the network, then the whole run without it (loopback only), so its
# servers and displays are its own and it fetches nothing.
RunTest() {
  local root=${playRoot:-}
  if [ -n "$root" ]; then Mount "$root"; else MakeRoot test; root=$madeRoot; fi
  local log=$work/test.log start=$SECONDS status=0 result summary stages
  : >"$log"
  InRoot "$root" "$log" ./krom.sh install test || status=$?
  if [ $status -eq 0 ]; then
    timeout --kill-after=60 $commandLimit unshare -n bash -c "ip link set lo up; $(declare -f InRoot Stamp); path=$path; InRoot \"\$@\"" \
      run "$root" "$log" ./krom.sh test || status=$?
  fi
  local took=$((SECONDS - start))
  summary=$({ grep -E '^ *[0-9]+ [0-9]+ passed, [0-9]+ failed$' "$log" || true; } | tail -n 1 | sed -E 's/^ *[0-9]+ //')
  # The stages' closing line: "fuzz 12 passed, release 577 passed, sanitize ...".
  stages=$({ grep -E '^ *[0-9]+ fuzz .*, release ' "$log" || true; } | tail -n 1 | sed -E 's/^ *[0-9]+ //')
  if [ $status -eq 0 ]; then
    result="works: ${stages:-$summary}"
  elif [ -n "$stages$summary" ]; then
    result="**fails** with status $status: $stages${stages:+; }$summary (see $log)"
  else
    result="**fails** with status $status: $(LastLine "$log") (see $log)"
    failed=1
  fi
  Record "./krom.sh test (after play)" "$result" $took
  Remove "$root"
}

for command in "${commands[@]}"; do
  case $command in
    play) RunPlay ;;
    test) RunTest ;;
    package) RunCommand package build/dist/krom_1_amd64.deb "" ./krom.sh package ;;
    release) RunCommand release build/dist/publish "" ./krom.sh release 2 ;;
    web) RunCommand web build/web/index.html "" ./krom.sh web ;;
    windows) RunCommand windows build/windows/KROM-Setup.exe "" ./krom.sh windows ;;
    fuzz) RunCommand fuzz build/fuzz/logs "" ./krom.sh fuzz 10 ;;
  esac
done

echo
echo "Commit $commit, $(date -u '+%F %H:%M UTC'), $(nproc) cores"
printf '%s\n' "${table[@]}"
exit $failed
