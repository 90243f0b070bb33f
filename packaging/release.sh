#!/usr/bin/env bash
# Prepares an update from a built tree, the way the launcher fetches it:
#   packaging/release.sh BUILD_DIR OUT_DIR VERSION LAUNCHER_KEY [SECRET_KEY_FILE]
# writes OUT_DIR/publish/ holding exactly the update folder's files ("KROM", "Version.txt" and,
# with a key, "KROM.sig") and OUT_DIR/krom_VERSION_ARCH.deb, the player's package of the same
# program. LAUNCHER_KEY is the public key the build's launcher carries ("" for none): a release
# that launcher would refuse (unsigned, or signed with another key) is not made.
# The old publish/ goes first, and the new one appears whole or not at all, so a failed run
# never leaves a folder that mixes two releases.
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
. "$here/version_rule.sh"

if [ $# -lt 4 ] || [ $# -gt 5 ]; then
  echo "usage: $0 BUILD_DIR OUT_DIR VERSION LAUNCHER_KEY [SECRET_KEY_FILE]" >&2
  exit 2
fi
build=$(readlink -f "$1")
out=$2
version=$3
launcherKey=$4
secretKey=${5:-}
sign=$build/sign/krom-sign
publish=$out/publish

mkdir -p "$out"
out=$(readlink -f "$out")
publish=$out/publish
rm -rf "$publish" "$publish.new"
trap 'rm -rf "$publish.new"' EXIT
CheckVersion "$version"

if [ -n "$secretKey" ]; then
  if ! keyPublic=$("$sign" public "$secretKey"); then
    echo "The secret key file \"$secretKey\" cannot be used (see above); no release was made." >&2
    exit 1
  fi
  if [ -n "$launcherKey" ] && [ "${keyPublic,,}" != "${launcherKey,,}" ]; then
    echo "The launcher of $build was built with the public key $launcherKey, but \"$secretKey\"" >&2
    echo "is the secret key of $keyPublic: its launchers would refuse this update. No release was made." >&2
    exit 1
  fi
elif [ -n "$launcherKey" ]; then
  echo "The launcher of $build accepts only programs signed with the key $launcherKey:" >&2
  echo "give its secret key file. No release was made." >&2
  exit 1
fi

# The package first: the published program is the one it carries, byte for byte.
package=$("$here/make_deb.sh" "$build" "$version" "$out")
mkdir "$publish.new"
dpkg-deb --fsys-tarfile "$package" | tar -xO ./usr/lib/games/krom/KROM > "$publish.new/KROM"
chmod 0755 "$publish.new/KROM"
printf '%s\r\n' "$version" > "$publish.new/Version.txt"
if [ -n "$secretKey" ]; then
  "$sign" sign "$secretKey" "$publish.new/KROM" "$publish.new/Version.txt" >/dev/null
  "$sign" verify "$keyPublic" "$publish.new/KROM" "$publish.new/Version.txt" >/dev/null
else
  echo "No secret key given: the update is unsigned. Only launchers built without a key install it." >&2
fi
mv "$publish.new" "$publish"
echo "Update folder: $publish"
ls -l "$publish"
echo "Player's package: $package"
