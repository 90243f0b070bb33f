#!/usr/bin/env bash
# Builds the player's package krom_VERSION_ARCH.deb into OUT_DIR from a built tree:
#   packaging/make_deb.sh BUILD_DIR VERSION OUT_DIR
# The build's install rules (component "player") lay out /usr; this adds the version files,
# the changelog and the control file with the dependencies dpkg-shlibdeps works out from the
# programs. Prints the package's path. A failed run leaves no package behind.
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
. "$here/version_rule.sh"

if [ $# -ne 3 ]; then
  echo "usage: $0 BUILD_DIR VERSION OUT_DIR" >&2
  exit 2
fi
build=$(readlink -f "$1")
version=$2
out=$(readlink -f "$3")
CheckVersion "$version"
. "$build/build_settings.sh"
arch=$(dpkg --print-architecture)
date=${SOURCE_DATE_EPOCH:+@$SOURCE_DATE_EPOCH}
date=${date:-now}

mkdir -p "$out"
stage=$(mktemp -d "$out/.krom-package.XXXXXX")
trap 'rm -rf "$stage"' EXIT
root=$stage/root
umask 022

DESTDIR=$root cmake --install "$build" --component player --prefix /usr --strip >/dev/null
# Stripped as Debian strips programs: no symbols, no compiler notes.
strip --remove-section=.comment --remove-section=.note "$root/usr/games/krom" "$root/usr/lib/games/krom/KROM" \
  "$root/usr/lib/games/krom/launcher"
printf '%s\n' "$version" > "$root/usr/lib/games/krom/version"
mkdir -p "$root/usr/share/metainfo"
sed -e "s/@VERSION@/$version/" -e "s/@DATE@/$(date -u -d "$date" +%F)/" "$here/metainfo.xml.in" \
  > "$root/usr/share/metainfo/com.quillmarsh_games.krom.metainfo.xml"
{
  printf 'krom (%s) stable; urgency=medium\n\n' "$version"
  printf '  * Game program version %s.\n\n' "$version"
  printf ' -- %s  %s\n' "$maintainer" "$(LC_ALL=C date -u -R -d "$date")"
} | gzip -9n > "$root/usr/share/doc/krom/changelog.gz"
# Files as Debian installs them, whatever the build's umask was.
find "$root" -type d -exec chmod 0755 {} +
find "$root" -type f -perm /u+x -exec chmod 0755 {} +
find "$root" -type f ! -perm /u+x -exec chmod 0644 {} +

# dpkg-shlibdeps reads the package names from a debian/control beside it.
mkdir -p "$stage/debian" "$root/DEBIAN"
printf 'Source: krom\n\nPackage: krom\nArchitecture: any\n' > "$stage/debian/control"
depends=$(cd "$stage" && dpkg-shlibdeps -O -e root/usr/games/krom -e root/usr/lib/games/krom/KROM \
            -e root/usr/lib/games/krom/launcher 2>/dev/null | sed -n 's/^shlibs:Depends=//p')
if [ -z "$depends" ]; then
  echo "dpkg-shlibdeps found no dependencies of the programs in $build" >&2
  exit 1
fi
cat > "$root/DEBIAN/control" <<CONTROL
Package: krom
Version: $version
Architecture: $arch
Maintainer: $maintainer
Installed-Size: $(du -sk --exclude=DEBIAN "$root" | cut -f1)
Depends: $depends, fonts-dejavu-core, ca-certificates
Recommends: qt6-translations-l10n, qt6-wayland
Section: games
Priority: optional
Homepage: https://www.quillmarsh-games.com
Description: defend the camp against waves of enemies
 KROM is a small 2D shooting game. Enemies walk in groups of three from the
 left towards the player's camp: soldiers, gunners, jeeps, missile trucks,
 tanks, helicopters and jets. Aim with the mouse, shoot with the left button,
 reload the seven-round magazine and buy weapon upgrades for points.
 .
 The krom command prepares each player's own game folder and starts the
 launcher, which sets the resolution and the player's name, shows the last
 game and fetches new versions of the game from the maker's update server.
CONTROL
(cd "$root" && find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum) > "$root/DEBIAN/md5sums"
chmod 0644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"

package=$out/krom_${version}_${arch}.deb
dpkg-deb --root-owner-group --build "$root" "$stage/package.deb" >/dev/null
mv -f "$stage/package.deb" "$package"
echo "$package"
