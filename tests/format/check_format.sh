#!/bin/sh
# Checks that the project's own C++ sources keep the format of .clang-format: clang-format 14
# (Debian's) in dry-run mode over every tracked .cpp and .h outside third_party/, failing with
# its warnings at the first file out of format. Apply the format with
#   git ls-files -z -- $folders | grep -z '\.\(cpp\|h\)$' | xargs -0 clang-format-14 -i
# Usage: check_format.sh [SOURCE_DIR] (the clone's top folder; the script's own by default).
set -eu
root=${1:-$(dirname "$0")/../..}
cd "$root"
folders="common game launcher media mediagen packaging sign transfer tests bench fuzz web"
clangFormat=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$clangFormat" ]; then
  echo "check_format.sh: clang-format 14 is not installed (apt-get install clang-format)" >&2
  exit 1
fi
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "check_format.sh: $(pwd) is not a git clone; the sources are those git tracks" >&2
  exit 1
fi
# shellcheck disable=SC2086 # the folders are separate words
git ls-files -z -- $folders | grep -z '\.\(cpp\|h\)$' | xargs -0 -r "$clangFormat" --dry-run --Werror --style=file
