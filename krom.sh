#!/usr/bin/env bash
# KROM's two commands:
#   ./krom.sh play   install what is missing, build, prepare the game folder, start the launcher
#   ./krom.sh test   install what is missing, build (plain and with sanitizers), run every test
# Both are safe to run again; packages are installed only when missing.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")"

# Debian 12 packages the build, the programs and the tests need.
packages=(
  build-essential cmake ninja-build pkg-config ccache
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev fonts-dejavu-core
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n locales
  libfontconfig-dev libsodium-dev libx11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  python3 python3-pyftpdlib curl
  xvfb xauth xdotool
  clang libfuzzer-14-dev
)

InstallMissing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Build one configuration into build/NAME; extra arguments go to cmake.
Build() {
  local name=$1; shift
  cmake -S . -B "build/$name" -G Ninja "$@" >/dev/null
  cmake --build "build/$name" -j "$(nproc)"
}

RunTests() {
  local name=$1
  ctest --test-dir "build/$name" --output-on-failure -j "$(nproc)" --timeout 600
}

case "${1:-}" in
  play)
    InstallMissing
    Build release -DCMAKE_BUILD_TYPE=Release
    cd build/release/krom
    echo "Game folder: $PWD"
    if [ ! -x ./launcher ]; then
      echo "The launcher is not built yet; starting the game program instead." >&2
      exec ./KROM
    fi
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      echo "No display found (DISPLAY is not set). Run this from a desktop session," >&2
      echo "or start one first, e.g.: Xvfb :1 & DISPLAY=:1 ./krom.sh play" >&2
      exit 1
    fi
    exec ./launcher
    ;;
  test)
    InstallMissing
    Build release -DCMAKE_BUILD_TYPE=Release
    RunTests release
    Build sanitize -DCMAKE_BUILD_TYPE=Debug -DKROM_SANITIZE=ON
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp" \
      RunTests sanitize
    echo "All tests passed (plain and sanitized builds)."
    ;;
  *)
    echo "usage: $0 play|test" >&2
    exit 2
    ;;
esac
