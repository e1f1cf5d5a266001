#!/usr/bin/env bash
# Makes the Windows packages from a cross build and checks the installer under Wine:
#   vbelt-<version>-win64.zip        the program, the guide and the licence, to unpack anywhere
#   vbelt-<version>-win64-setup.exe  the installer (per user or all users, Start-menu entry, uninstaller)
# Usage: scripts/windows/package.sh <build folder> <Qt prefix>   (scripts/windows/build.sh calls it)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "$1" && pwd)
qt_prefix=$2
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
out=$build/packages
name=vbelt-$version-win64
stage=$out/$name
log() { printf '== %s\n' "$*"; }

rm -rf "$out"
mkdir -p "$stage/images"
x86_64-w64-mingw32-strip -o "$stage/vbelt.exe" "$build/vbelt.exe"
cp "$build/vbelt.ico" "$stage/"
cp "$root/docs/guide.html" "$stage/"
cp "$root/docs/images/"*.png "$stage/images/"

# The program's own terms, then those of the Qt libraries linked into vbelt.exe.
{
  cat "$root/packaging/copyright"
  printf '\nvbelt.exe contains the Qt %s libraries (qtbase), linked statically, used under the GNU Lesser\n' \
    "$(basename "$qt_prefix" | sed 's/^qt-win-\([0-9.]*\)-.*/\1/')"
  printf 'General Public License version 3; the texts of that licence and of the GNU General Public\n'
  printf 'License version 3 it builds on follow, then those of the libraries bundled with Qt.\n'
  printf '\nThe source of that Qt is Debian 12'"'"'s qt6-base source package of the same version (apt-get source\n'
  printf 'qt6-base); vbelt'"'"'s own source and scripts/windows/build.sh rebuild vbelt.exe, also against a\n'
  printf 'modified Qt.\n'
  for f in "$qt_prefix"/share/vbelt-licences/*; do
    printf '\n==== %s ====\n\n' "$(basename "$f")"
    cat "$f"
  done
} | sed 's/\r$//; s/$/\r/' >"$stage/LICENCE.txt"

log "zip: $out/$name.zip"
(cd "$out" && zip -qr9X "$name.zip" "$name" -x "$name/vbelt.ico")

log "installer: $out/$name-setup.exe"
makensis -V2 -DVERSION="$version" -DSTAGE="$stage" -DOUTFILE="$out/$name-setup.exe" "$here/vbelt.nsi"
[ -s "$out/$name-setup.exe" ]

if [ "${VBELT_SKIP_INSTALL_CHECK:-0}" != 1 ]; then
  VBELT_WINEPREFIX="$build/wine-install" bash "$here/check-installer.sh" "$out/$name-setup.exe"
fi
ls -l "$out"
