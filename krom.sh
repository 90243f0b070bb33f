#!/usr/bin/env bash
# KROM's commands; each installs the Debian packages it needs that are missing (only those),
# builds through the CMake presets in CMakePresets.json, and is safe to run again.
Usage() {
  cat <<'TEXT'
usage: ./krom.sh COMMAND
  play [--xvfb]     build the game and the launcher into build/play/krom and start the launcher
                    there; with --xvfb on a virtual X display of its own (no desktop needed)
  test              fuzz each fuzz target briefly, build (release and sanitized) and run every
                    test, then the browser build and its test in headless Chromium, then build
                    for Windows and run its tests under wine; every stage runs, each one's
                    output is kept in build/logs/
  windows           build the Windows game folder build/windows/krom/, its zip
                    build/windows/krom-windows.zip and the installer build/windows/KROM-Setup.exe
  web               build the browser build's page into build/web/ (index.html, loading.js,
                    KROM.*, mediagen.*, the service worker, manifest and icons: serve its
                    files from any web server)
  fuzz SECONDS [TARGET...]
                    build the fuzz targets with clang into build/fuzz and run each (or the
                    named ones) for SECONDS
  package           build the player's package build/dist/krom_VERSION_amd64.deb
  release VERSION [SECRET-KEY-FILE]
                    build, then write the update folder build/dist/publish/ and the package
                    of that version
  install COMMAND   install the Debian packages COMMAND needs, and only those (each command
                    does so itself; this readies a machine that then builds offline)
  --help            print this help
TEXT
}
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")"
# Paths under the clone reach ccache relative to it, so every clone on a machine shares the cache.
export CCACHE_BASEDIR="$PWD"

# Debian 12 packages, by what needs them; each command installs the lists of what it builds.
# Building and running the game and the launcher (the play and dist presets):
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
# them), the package checks, and clang-format for the sources' format.
testPackages=(
  libgtest-dev libgmock-dev libbenchmark-dev libxtst-dev
  python3 python3-pyftpdlib curl sox openssl
  xvfb xauth xdotool x11-utils x11-xserver-utils xfonts-base imagemagick weston
  lintian desktop-file-utils appstream clang-format
)
# The Windows build and its tests under wine.
windowsPackages=(g++-mingw-w64-x86-64-posix wine wine64 googletest nsis imagemagick python3 python3-pyftpdlib
  python3-pefile unzip xvfb xauth xdotool)
# The fuzz build: clang, libFuzzer, and the sanitizers' runtimes it links.
fuzzPackages=(clang libfuzzer-14-dev libclang-rt-14-dev)
# The browser build (Emscripten; fonttools cuts the page's font), and its test in headless
# Chromium, headless Firefox ESR (WebDriver BiDi) and WebKit (WebKitWebDriver on an Xvfb); brotli
# lets the page's benchmark weigh it as a host sends it.
webPackages=(emscripten python3-fonttools)
webTestPackages=(chromium python3-websocket firefox-esr webkit2gtk-driver xvfb python3-brotli)
packagePackages=(lintian desktop-file-utils appstream)

# What every command writes besides the builds: apt's output, the configure steps, the test
# stages.
logs=$PWD/build/logs

# Says what the next step is, before a step that may take a while.
Step() {
  echo "== $*"
}

# Runs a command with its output in the log file LOG (a name under build/logs); a failure names
# the log and shows its end.
Logged() {
  local log=$logs/$1; shift
  mkdir -p "$logs"
  "$@" >"$log" 2>&1 && return 0
  local status=$?
  echo "Failed: $*" >&2
  echo "--- the end of its output; all of it is in $log" >&2
  tail -n 30 "$log" >&2
  return $status
}

# The packages a command builds and runs with, one a line.
PackagesOf() {
  case $1 in
    play) printf '%s\n' "${buildPackages[@]}" xvfb xauth ;;
    test) printf '%s\n' "${buildPackages[@]}" "${testPackages[@]}" "${windowsPackages[@]}" "${webPackages[@]}" \
            "${webTestPackages[@]}" "${fuzzPackages[@]}" ;;
    windows) printf '%s\n' "${buildPackages[@]}" "${windowsPackages[@]}" ;;
    web) printf '%s\n' "${buildPackages[@]}" "${webPackages[@]}" ;;
    fuzz) printf '%s\n' "${buildPackages[@]}" "${fuzzPackages[@]}" ;;
    package|release) printf '%s\n' "${buildPackages[@]}" "${packagePackages[@]}" ;;
    *) return 1 ;;
  esac
}

# Installs those of the named packages that are missing.
InstallMissing() {
  local missing=() wanted
  mapfile -t wanted < <(printf '%s\n' "$@" | sort -u)
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  Step "Installing Debian's packages: ${missing[*]}"
  Logged apt-update.log $sudo apt-get update
  # Shown of apt's output: how many packages, how much it fetches and takes on the disk, and its
  # errors; all of it goes to build/logs/apt-install.log.
  mkdir -p "$logs"
  local status=0
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}" 2>&1 |
    tee "$logs/apt-install.log" |
    grep --line-buffered -E '^(E: |Err:|dpkg: error|[0-9]+ upgraded, |Need to get |After this operation)' || status=${PIPESTATUS[0]}
  if [ "$status" -ne 0 ]; then
    echo "apt-get install failed; its whole output is in $logs/apt-install.log" >&2
    exit "$status"
  fi
}

# Configures one preset, its output in build/logs/configure-PRESET.log; extra arguments go to
# CMake.
Configure() {
  local preset=$1; shift
  Step "Configuring the $preset build (cmake --preset $preset)"
  Logged "configure-$preset.log" cmake --preset "$preset" "$@"
}

# Configures and builds one preset; extra arguments go to the configure step.
Build() {
  local preset=$1; shift
  Configure "$preset" "$@"
  Step "Building the $preset build into build/$preset"
  cmake --build --preset "$preset" -j "$(nproc)"
}

RunTests() {
  Step "Running the $1 tests"
  ctest --preset "$1" -j "$(nproc)"
}

# The Windows build: libraries cross-built once into build/windows/libraries, then the project
# into build/windows, whose game folder is build/windows/krom, beside the players' zip
# krom-windows.zip and installer KROM-Setup.exe. Wine names files in UTF-8 only under a UTF-8
# locale, which a shell without one lacks.
BuildWindows() {
  export LANG=C.UTF-8
  Step "The Windows libraries (SDL2, FreeType, SDL2_ttf, SDL2_mixer, libsodium), built once: minutes the first time"
  third_party/windows/build_libraries.sh build/windows/libraries
  Build windows
  # The tests share one wine prefix; the ones older builds made for two of them go.
  rm -rf build/windows/wineprefix-game build/windows/wineprefix-launcher
}

# The browser build: the media drawn by the dist build (the page draws its own; its tests hold
# them against these), the libraries built once with Emscripten into build/web/libraries, then
# the page into build/web.
BuildWeb() {
  Configure dist
  Step "Drawing the media (build/dist/krom/files)"
  cmake --build --preset dist -j "$(nproc)" --target mediagen_files
  Step "The browser's libraries (SDL2, FreeType, SDL2_ttf, SDL2_mixer), built once: minutes the first time"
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

# The test command's stages, in order, one line each: its name, then what builds it and runs its
# tests. Each runs even when one before it failed.
testStages=(
  "fuzz      Build fuzz; ctest --preset fuzz"
  "release   Build release; RunTests release"
  "sanitize  Build sanitize; RunTests sanitize"
  "web       BuildWeb; RunTests web"
  "windows   BuildWindows; RunWindowsTests"
)

# Runs every stage with its output shown and kept in build/logs/test-NAME.log, and says at each
# stage's end how many of its tests passed and failed. Ends with a line for the stages and one
# for the whole run ("N passed, N failed"); a stage that failed before its tests ran counts as
# one failure. Returns non-zero when any stage failed.
RunStages() {
  local entry name steps log status counts passed failed text
  local summary=() failures=() allPassed=0 allFailed=0
  mkdir -p "$logs"
  for entry in "${testStages[@]}"; do
    read -r name steps <<<"$entry"
    log=$logs/test-$name.log
    Step "Stage $name (its output is kept in $log)"
    # In a subshell of its own: a failing step ends the stage, not the run.
    set +e
    (set -e; eval "$steps") 2>&1 | tee "$log"
    status=${PIPESTATUS[0]}
    set -e
    # ctest's closing line: "99% tests passed, 1 tests failed out of 563".
    counts=$(sed -n 's/^[0-9]*% tests passed, \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\).*/\1 \2/p' "$log" | tail -n 1)
    if [ -n "$counts" ]; then
      read -r failed passed <<<"$counts"
      passed=$((passed - failed))
    else
      passed=0 failed=0
    fi
    if [ "$status" -ne 0 ] && [ "$failed" -eq 0 ]; then
      failed=1
      text="failed before its tests ended"
    elif [ "$failed" -ne 0 ]; then
      text="$passed passed $failed failed"
    else
      text="$passed passed"
    fi
    summary+=("$name $text")
    [ "$status" -ne 0 ] && failures+=("$name: see $log")
    allPassed=$((allPassed + passed)) allFailed=$((allFailed + failed))
    echo "== Stage $name: $text"
  done
  echo
  (IFS=,; echo "${summary[*]}" | sed 's/,/, /g')
  for entry in "${failures[@]}"; do echo "Failed: $entry"; done
  echo "$allPassed passed, $allFailed failed"
  [ ${#failures[@]} -eq 0 ]
}

# A virtual X display of its own for the launcher: Xvfb tells the number it took.
StartVirtualDisplay() {
  local ready
  ready=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$ready" &
  xvfbPid=$!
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
    if [ -z "$virtual" ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      echo "No display found (DISPLAY is not set). Run this from a desktop session," >&2
      echo "or on a virtual display of its own: ./krom.sh play --xvfb" >&2
      exit 1
    fi
    # Qt keeps its runtime files in the folder a login session names; a shell without a session
    # (a fresh server's root, env -i) gets a private one for this run.
    runtimeFolder=""
    if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
      runtimeFolder=$(mktemp -d "${TMPDIR:-/tmp}/krom-runtime-XXXXXX")
      export XDG_RUNTIME_DIR=$runtimeFolder
    fi
    trap '[ -n "${xvfbPid:-}" ] && kill $xvfbPid 2>/dev/null; [ -n "$runtimeFolder" ] && rm -rf "$runtimeFolder"' EXIT
    if [ -n "$virtual" ]; then StartVirtualDisplay; fi
    ./launcher
    ;;
  test)
    mapfile -t packages < <(PackagesOf test)
    InstallMissing "${packages[@]}"
    RunStages
    ;;
  windows)
    mapfile -t packages < <(PackagesOf windows)
    InstallMissing "${packages[@]}"
    BuildWindows
    echo "Windows game folder: $PWD/build/windows/krom"
    echo "For players: build/windows/KROM-Setup.exe and build/windows/krom-windows.zip"
    ;;
  web)
    mapfile -t packages < <(PackagesOf web)
    InstallMissing "${packages[@]}"
    BuildWeb
    echo "Browser build: $PWD/build/web (serve its files, but libraries/ and build/, from any web server)"
    ;;
  fuzz)
    seconds=${2:-60}
    shift $(( $# < 2 ? $# : 2 ))
    mapfile -t packages < <(PackagesOf fuzz)
    InstallMissing "${packages[@]}"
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
    mapfile -t packages < <(PackagesOf "$1")
    InstallMissing "${packages[@]}"
    Build dist
    . build/dist/build_settings.sh
    Step "Making the package"
    packaging/make_deb.sh build/dist "$gameVersion" build/dist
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
    mapfile -t packages < <(PackagesOf "$1")
    InstallMissing "${packages[@]}"
    Build dist -DKROM_GAME_VERSION="$2"
    . build/dist/build_settings.sh
    if [ -n "$key" ] && [ -z "$updatePublicKey" ]; then
      echo "Note: the launcher of build/dist carries no public key, so it installs updates unchecked;" >&2
      echo "give it yours with: cmake --preset dist -DKROM_UPDATE_PUBLIC_KEY=<the 64 digits>" >&2
    fi
    Step "Making the update folder and the package of version $2"
    packaging/release.sh build/dist build/dist "$2" "$updatePublicKey" ${key:+"$key"}
    ;;
  install)
    if [ $# -ne 2 ] || ! PackagesOf "$2" >/dev/null; then
      echo "usage: $0 install play|test|windows|web|fuzz|package|release" >&2
      exit 2
    fi
    mapfile -t packages < <(PackagesOf "$2")
    InstallMissing "${packages[@]}"
    ;;
  --help|-h|help)
    Usage
    ;;
  *)
    Usage >&2
    exit 2
    ;;
esac
