#!/usr/bin/env bash
# KROM's commands; each installs the Debian packages it needs that are missing (only those),
# builds through the CMake presets in CMakePresets.json, and is safe to run again.
Usage() {
  cat <<'TEXT'
usage: ./krom.sh COMMAND
  play [--xvfb]     build the game and the launcher into build/play/krom and start the launcher
                    there; with --xvfb on a virtual X display of its own (no desktop needed)
  test              build (release and sanitized) and run every test, then the browser build
                    and its test in headless Chromium, then build for Windows and run its tests
                    under wine
  windows           build the Windows game folder build/windows/krom/, its zip
                    build/windows/krom-windows.zip and the installer build/windows/KROM-Setup.exe
  web               build the browser build's page into build/web/ (index.html, loading.js,
                    KROM.*, mediagen.*, the service worker, manifest and icons: serve its
                    files from any web server)
  fuzz SECONDS [TARGET...]
                    build the fuzz targets with clang into build/fuzz and run each (or the
                    named ones) for SECONDS
  package           build the player's package build/release/krom_VERSION_amd64.deb
  release VERSION [SECRET-KEY-FILE]
                    build, then write the update folder build/release/publish/ and the package
                    of that version
  --help            print this help
TEXT
}
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")"
# Paths under the clone reach ccache relative to it, so every clone on a machine shares the cache.
export CCACHE_BASEDIR="$PWD"

# Debian 12 packages, by what needs them. Building and running the game and the launcher:
buildPackages=(
  build-essential cmake ninja-build pkg-config ccache dpkg-dev
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev fonts-dejavu-core
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n qt6-wayland
  libfontconfig-dev libsodium-dev libx11-dev libcurl4-openssl-dev libssl-dev ca-certificates
)
# The tests and benchmarks of the Linux builds: test libraries, a real FTP server, openssl for
# the HTTPS tests' certificates, sox for sounds, an X server and a Wayland compositor for the
# display tests (XTEST for the start-up benchmark's key; xrdb for the desktop's text
# resolution; the X core fonts, which SDL's own X11 message box draws with, as a desktop has
# them), and the package checks.
testPackages=(
  libgtest-dev libgmock-dev libbenchmark-dev libxtst-dev
  python3 python3-pyftpdlib curl sox openssl
  xvfb xauth xdotool x11-utils x11-xserver-utils xfonts-base imagemagick weston
  lintian desktop-file-utils appstream
)
# The Windows build and its tests under wine.
windowsPackages=(g++-mingw-w64-x86-64-posix wine wine64 googletest nsis imagemagick python3 python3-pyftpdlib
  python3-pefile unzip xvfb xauth xdotool)
fuzzPackages=(clang libfuzzer-14-dev)
# The browser build (Emscripten) and its test in headless Chromium, headless Firefox ESR
# (WebDriver BiDi) and WebKit (WebKitWebDriver on an Xvfb); fonttools cuts the page's font,
# brotli measures the page as a host sends it.
webPackages=(emscripten chromium python3-websocket firefox-esr webkit2gtk-driver xvfb python3-fonttools python3-brotli)
packagePackages=(lintian desktop-file-utils appstream)

# Installs those of the named packages that are missing.
InstallMissing() {
  local missing=() wanted
  mapfile -t wanted < <(printf '%s\n' "$@" | sort -u)
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  # -q keeps apt's summary (how many packages, how much to download) and drops its progress bars.
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Configures and builds one preset; extra arguments go to the configure step.
Build() {
  local preset=$1; shift
  cmake --preset "$preset" "$@" >/dev/null
  cmake --build --preset "$preset" -j "$(nproc)"
}

# The programs and files the player's package holds, and the maker's signing tool.
BuildPackageParts() {
  cmake --preset release "$@" >/dev/null
  cmake --build --preset release -j "$(nproc)" --target KROM launcher mediagen_files krom_command package_files krom-sign
}

RunTests() {
  ctest --preset "$1" -j "$(nproc)"
}

# The Windows build: libraries cross-built once into build/windows/libraries, then the project
# into build/windows, whose game folder is build/windows/krom, beside the players' zip
# krom-windows.zip and installer KROM-Setup.exe. Wine names files in UTF-8 only under a UTF-8
# locale, which a shell without one lacks.
BuildWindows() {
  export LANG=C.UTF-8
  third_party/windows/build_libraries.sh build/windows/libraries
  Build windows
  # The tests share one wine prefix; the ones older builds made for two of them go.
  rm -rf build/windows/wineprefix-game build/windows/wineprefix-launcher
}

# The browser build: the media drawn by the release build, the libraries built once with
# Emscripten into build/web/libraries, then the page into build/web.
BuildWeb() {
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$(nproc)" --target mediagen_files
  NODE_PATH="${NODE_PATH:-/usr/share/nodejs}" third_party/web/build_libraries.sh build/web/libraries
  Build web
}

# The Windows tests under wine. Wine's socket waits now and then never return: a test that ran
# out of time runs again, up to three times in all (a test that failed does not). What the tests
# leave in the temporary folder (a test ended by its time limit cleans nothing) goes with the
# run, and so does the wine server of the build's prefix.
RunWindowsTests() {
  local scratch status=0
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/krom-windows-tests-XXXXXX")
  TMPDIR=$scratch ctest --preset windows -j "$(nproc)" || status=$?
  WINEPREFIX="$PWD/build/windows/wineprefix" wineserver -k 2>/dev/null || true
  rm -rf "$scratch"
  return $status
}

# A virtual X display of its own for the launcher: Xvfb tells the number it took.
StartVirtualDisplay() {
  local ready
  ready=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$ready" &
  xvfbPid=$!
  trap 'kill $xvfbPid 2>/dev/null' EXIT
  for _ in $(seq 100); do
    [ -s "$ready" ] && break
    sleep 0.1
  done
  [ -s "$ready" ] || { echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(head -n1 "$ready")"
  rm -f "$ready"
  echo "Virtual display $DISPLAY"
}

case "${1:-}" in
  play)
    virtual=""
    case "${2:-}" in
      "") ;;
      --xvfb) virtual=yes ;;
      *) Usage >&2; exit 2 ;;
    esac
    InstallMissing "${buildPackages[@]}" ${virtual:+xvfb xauth}
    Build play
    . build/play/build_settings.sh
    cd build/play/krom
    echo "Game folder: $PWD"
    # The folder holds the version of the game it was built with, as an installed one does; a
    # newer game that Updates brought keeps its own.
    [ -e LocVersion.txt ] || printf '%s' "$gameVersion" >LocVersion.txt
    if [ -n "$virtual" ]; then
      StartVirtualDisplay
      ./launcher
      exit
    fi
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      echo "No display found (DISPLAY is not set). Run this from a desktop session," >&2
      echo "or on a virtual display of its own: ./krom.sh play --xvfb" >&2
      exit 1
    fi
    exec ./launcher
    ;;
  test)
    InstallMissing "${buildPackages[@]}" "${testPackages[@]}" "${windowsPackages[@]}" "${webPackages[@]}" "${fuzzPackages[@]}"
    Build fuzz; ctest --preset fuzz
    Build release
    RunTests release
    Build sanitize
    RunTests sanitize
    BuildWeb
    RunTests web
    BuildWindows
    RunWindowsTests
    echo "All tests passed (plain and sanitized builds, the browser build, and the Windows build under wine)."
    ;;
  windows)
    InstallMissing "${buildPackages[@]}" "${windowsPackages[@]}"
    BuildWindows
    echo "Windows game folder: $PWD/build/windows/krom"
    echo "For players: build/windows/KROM-Setup.exe and build/windows/krom-windows.zip"
    ;;
  web)
    InstallMissing "${buildPackages[@]}" "${webPackages[@]}"
    BuildWeb
    echo "Browser build: $PWD/build/web (serve its files, but libraries/ and build/, from any web server)"
    ;;
  fuzz)
    seconds=${2:-60}
    shift $(( $# < 2 ? $# : 2 ))
    InstallMissing "${buildPackages[@]}" "${fuzzPackages[@]}"
    Build fuzz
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
    InstallMissing "${buildPackages[@]}" "${packagePackages[@]}"
    BuildPackageParts
    . build/release/build_settings.sh
    packaging/make_deb.sh build/release "$gameVersion" build/release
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
    InstallMissing "${buildPackages[@]}" "${packagePackages[@]}"
    BuildPackageParts -DKROM_GAME_VERSION="$2"
    . build/release/build_settings.sh
    packaging/release.sh build/release build/release "$2" "$updatePublicKey" ${key:+"$key"}
    ;;
  --help|-h|help)
    Usage
    ;;
  *)
    Usage >&2
    exit 2
    ;;
esac
