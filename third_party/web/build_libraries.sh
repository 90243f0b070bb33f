#!/usr/bin/env bash
# Builds the browser build's libraries with Emscripten from the release archives in
# third_party/windows (the same versions and security patches the Windows build carries), as
# static wasm libraries installed into PREFIX:
#   third_party/web/build_libraries.sh PREFIX
# A library is built again only when its archive, its patches or this script is newer than its
# stamp.
# No threads: the page then needs no cross-origin isolation.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
archives="$here/../windows"
prefix="$(mkdir -p "$1" && cd "$1" && pwd)"
work="$prefix/work"
jobs="$(nproc)"
mkdir -p "$work" "$prefix/stamps"
# Each library built says which of how many it is; its whole output goes to its log.
libraryNumber=0 libraryCount=4

# Runs a step of a library's build with its output added to LOG; a failure names the log and
# shows its end.
Logged() {
  local log=$1; shift
  "$@" >>"$log" 2>&1 && return 0
  echo "Failed: $*" >&2
  echo "--- the end of its output; all of it is in $log" >&2
  tail -n 25 "$log" >&2
  exit 1
}
# Debian's emscripten finds its JavaScript modules there when node is not Debian's.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

# Checks FILE (a name relative to the archives' folder) against its SHA256SUMS, as the Windows
# build does: a changed or damaged archive or patch stops the build before it is used.
Verify() {
  local line
  line=$(grep -E "^[0-9a-f]{64}  $(printf '%s' "$1" | sed 's/[.]/[.]/g')\$" "$archives/SHA256SUMS") || {
    echo "$1 is not listed in third_party/windows/SHA256SUMS" >&2; exit 1; }
  (cd "$archives" && printf '%s\n' "$line" | sha256sum --check --quiet --strict -) || {
    echo "$1 does not match its checksum in third_party/windows/SHA256SUMS" >&2; exit 1; }
}

# Unpacks ARCHIVE and applies the PATCHES (Debian's security fixes, in third_party/windows/patches)
# unless the library is up to date; returns 1 when up to date.
Unpack() {
  local name=$1 archive=$2; shift 2
  local stamp="$prefix/stamps/$name" inputs=("$archives/$archive" "$here/build_libraries.sh")
  local patch
  for patch in "$@"; do inputs+=("$archives/patches/$patch"); done
  if [ -e "$stamp" ]; then
    local input fresh=1
    for input in "${inputs[@]}"; do [ "$stamp" -nt "$input" ] || fresh=0; done
    if [ $fresh -eq 1 ]; then libraryNumber=$((libraryNumber + 1)); return 1; fi
  fi
  libraryNumber=$((libraryNumber + 1)) libraryStart=$SECONDS
  echo "$name for the browser $libraryNumber/$libraryCount: building (its output: $work/$name.log)"
  Verify "$archive"
  for patch in "$@"; do Verify "patches/$patch"; done
  rm -rf "${work:?}/$name"
  mkdir -p "$work/$name"
  tar -xJf "$archives/$archive" -C "$work/$name" --strip-components=1
  for patch in "$@"; do
    patch -d "$work/$name" -p1 --quiet --forward <"$archives/patches/$patch" || {
      echo "$patch does not apply to $archive" >&2; exit 1; }
  done
}

# Says that library NAME is built, and how long it took.
Built() {
  echo "$1 for the browser $libraryNumber/$libraryCount: built in $((SECONDS - libraryStart)) s"
}

# CMake build of a library: NAME, then its cache settings.
CMakeLibrary() {
  local name=$1; shift
  local log="$work/$name.log"
  : >"$log"
  Logged "$log" emcmake cmake -S "$work/$name" -B "$work/$name/build" -G Ninja -Wno-dev \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@"
  Logged "$log" cmake --build "$work/$name/build" -j "$jobs"
  Logged "$log" cmake --install "$work/$name/build"
  touch "$prefix/stamps/$name"
  Built "$name"
}

# SDL2: video, audio (Web Audio), events and timers; no threads, joysticks, haptics or sensors.
if Unpack SDL2 SDL2-2.26.5.tar.xz; then
  CMakeLibrary SDL2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF \
    -DSDL_THREADS=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF \
    -DSDL_POWER=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF
fi

# FreeType without the compression, image and shaping libraries.
if Unpack freetype freetype-2.12.1.tar.xz \
    freetype-2.12.1-CVE-2023-2004.patch freetype-2.12.1-CVE-2025-27363.patch; then
  CMakeLibrary freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
fi

if Unpack SDL2_ttf SDL2_ttf-2.20.1.tar.xz; then
  CMakeLibrary SDL2_ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
fi

# SDL_mixer plays the game's wave files only.
if Unpack SDL2_mixer SDL2_mixer-2.6.2.tar.xz; then
  CMakeLibrary SDL2_mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON
fi
