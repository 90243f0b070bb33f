#!/usr/bin/env bash
# KROM's two commands:
#   ./krom.sh play   install what is missing, build, prepare the game folder, start the launcher
#   ./krom.sh test   install what is missing, build (plain and with sanitizers), run every test;
#                    then cross-build for Windows and run its tests under wine
# Both are safe to run again; packages are installed only when missing. Beside them:
#   ./krom.sh fuzz SECONDS [TARGET...]   build the fuzz targets with clang into build/fuzz and
#                                        run each (or the named ones) for SECONDS
#   ./krom.sh windows                    cross-build the Windows game folder build/windows/krom/
#                                        and its zip build/windows/krom-windows.zip
#   ./krom.sh package                    build the player's package build/release/krom_VERSION_amd64.deb
#   ./krom.sh release VERSION [SECRET-KEY-FILE]
#                                        build, then write the update folder build/release/publish/
#                                        and the package of that version
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")"

# Debian 12 packages the build, the programs and the tests need.
packages=(
  build-essential cmake ninja-build pkg-config ccache
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev fonts-dejavu-core
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n
  libfontconfig-dev libsodium-dev libx11-dev libxtst-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  python3 python3-pyftpdlib curl sox
  xvfb xauth xdotool
  clang libfuzzer-14-dev
  g++-mingw-w64-x86-64-posix wine wine64 googletest zip imagemagick
)
# The player's package: dpkg-shlibdeps and the checks its tests run.
packages+=(dpkg-dev lintian desktop-file-utils appstream)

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

# The programs and files the player's package holds, and the maker's signing tool.
BuildPackageParts() {
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
  cmake --build build/release -j "$(nproc)" --target KROM launcher mediagen_files krom_command package_files krom-sign
}

# A setting of the release configuration's cache.
ReleaseSetting() {
  sed -n "s/^$1:[A-Z]*=//p" build/release/CMakeCache.txt
}

RunTests() {
  local name=$1
  ctest --test-dir "build/$name" --output-on-failure -j "$(nproc)" --timeout 600
}

# The Windows build: libraries cross-built once into build/windows/libraries, then the project
# into build/windows, whose game folder is build/windows/krom.
BuildWindows() {
  third_party/windows/build_libraries.sh build/windows/libraries
  Build windows -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
    -DKROM_WINDOWS_LIBRARIES="$PWD/build/windows/libraries"
  # The zip holds what a player needs, not what a run of the game wrote into the folder.
  rm -f build/windows/krom-windows.zip
  (cd build/windows && zip -qr krom-windows.zip krom/launcher.exe krom/KROM.exe krom/DejaVuSans.ttf krom/files krom/licenses)
}

# The Windows tests under wine. Wine's socket waits now and then never return: a test that ran
# out of time runs again, up to three times in all (a test that failed does not).
RunWindowsTests() {
  ctest --test-dir build/windows --output-on-failure -j "$(nproc)" --repeat after-timeout:3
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
    BuildWindows
    RunWindowsTests
    echo "All tests passed (plain and sanitized builds, and the Windows build under wine)."
    ;;
  windows)
    InstallMissing
    BuildWindows
    echo "Windows game folder: $PWD/build/windows/krom (zipped: build/windows/krom-windows.zip)"
    ;;
  fuzz)
    seconds=${2:-60}
    shift $(( $# < 2 ? $# : 2 ))
    InstallMissing
    cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKROM_FUZZ=ON \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
    cmake --build build/fuzz -j "$(nproc)" --target fuzz_targets
    targets=("$@")
    if [ ${#targets[@]} -eq 0 ]; then
      for dir in fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
    fi
    # The targets write their files into a private folder under TMPDIR; memory is quicker.
    [ -w /dev/shm ] && export TMPDIR=/dev/shm
    export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
    export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
    failed=()
    for name in "${targets[@]}"; do
      # New inputs go to build/fuzz/corpus; the seeds in fuzz/corpus stay as they are.
      mkdir -p "build/fuzz/corpus/$name" build/fuzz/finds build/fuzz/logs
      echo "== $name: $seconds s"
      if ! "build/fuzz/fuzz/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 \
          -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$PWD/build/fuzz/finds/$name-" \
          "$PWD/build/fuzz/corpus/$name" "$PWD/fuzz/corpus/$name" \
          >"build/fuzz/logs/$name.log" 2>&1; then
        failed+=("$name")
      fi
      grep -E '^(#[0-9]+.*DONE|stat::number_of_executed_units|stat::peak_rss_mb)' "build/fuzz/logs/$name.log" || true
    done
    if [ ${#failed[@]} -ne 0 ]; then
      echo "Finds in: ${failed[*]} (inputs in build/fuzz/finds, logs in build/fuzz/logs)" >&2
      exit 1
    fi
    echo "No finds."
    ;;
  package)
    InstallMissing
    BuildPackageParts
    packaging/make_deb.sh build/release "$(ReleaseSetting KROM_GAME_VERSION)" build/release
    ;;
  release)
    if [ $# -lt 2 ] || [ $# -gt 3 ]; then
      echo "usage: $0 release VERSION [SECRET-KEY-FILE]" >&2
      exit 2
    fi
    . packaging/version_rule.sh
    CheckVersion "$2"
    key=${3:-}
    # A key file named relative to where the command was given.
    case "$key" in ''|/*) ;; *) key=$OLDPWD/$key ;; esac
    InstallMissing
    BuildPackageParts -DKROM_GAME_VERSION="$2"
    packaging/release.sh build/release build/release "$2" "$(ReleaseSetting KROM_UPDATE_PUBLIC_KEY)" ${key:+"$key"}
    ;;
  *)
    echo "usage: $0 play|test|windows|package|release VERSION [SECRET-KEY-FILE]|fuzz SECONDS [TARGET...]" >&2
    exit 2
    ;;
esac
