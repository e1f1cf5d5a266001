#!/usr/bin/env bash
# The prebuilt Qt for Windows serves from any cache folder: build.sh --qt-only unpacks the archive into
# a temporary one (its name with a space, some folders deep), and the Qt there names only that folder
# (no build file and no qmake path left in /var/cache/vbelt) and is found by a CMake project
# configured for Windows through its CMake toolchain file, as build.sh configures the program.
#   scripts/windows/check-qt-relocation.sh
# Exit status 77 when there is no archive to unpack (the Windows leg then builds Qt itself).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
archives=${VBELT_QT_ARCHIVES:-$here/../../../shared/cache}
if ! compgen -G "$archives/qt-win-*.tar.xz" >/dev/null; then
  echo "SKIP: no prebuilt Qt for Windows in $archives"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cache="$work/a cache/of the user"
out=$(VBELT_QT_CACHE=$cache VBELT_QT_ARCHIVES=$archives "$here/build.sh" --qt-only 2>&1) || { echo "$out"; exit 1; }
echo "$out"
prefix=$(VBELT_QT_CACHE=$cache "$here/build.sh" --qt-cached) || {
  echo "FAIL: the archive was not unpacked into $cache (its key differs from this script's, or Qt was built)"
  exit 1
}
failed=0
case $out in
  *"unpacked from"*) ;;
  *) echo "FAIL: Qt was not taken from the archive"; failed=1 ;;
esac
left=$(grep -rIl -- /var/cache/vbelt/ "$prefix" || true)
if [ -n "$left" ]; then
  echo "FAIL: files that still name /var/cache/vbelt:"
  echo "$left"
  failed=1
fi
# qmake reads the paths of bin/target_qt.conf (its wrapper script takes no spaces: the host qmake itself).
query=$(/usr/lib/qt6/bin/qmake -qtconf "$prefix/bin/target_qt.conf" -query)
for entry in "QT_INSTALL_PREFIX:$prefix" "QT_HOST_DATA:$prefix" "QT_HOST_PREFIX:/usr"; do
  grep -qxF -- "$entry" <<<"$query" || { echo "FAIL: qmake -query has no $entry"; failed=1; }
done
mkdir "$work/project"
cat >"$work/project/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.21)
project(relocated LANGUAGES CXX)
find_package(Qt6 REQUIRED COMPONENTS Core Widgets)
message(STATUS "Qt6Widgets from ${Qt6Widgets_DIR}")
CMAKE
# As build.sh configures the program.
if log=$(cmake -DCMAKE_TOOLCHAIN_FILE="$prefix/lib/cmake/Qt6/qt.toolchain.cmake" -S "$work/project" -B "$work/project/build" -G Ninja \
         -DQT_CHAINLOAD_TOOLCHAIN_FILE="$here/mingw-w64.cmake" 2>&1); then
  found=$(sed -n 's/^-- Qt6Widgets from //p' <<<"$log")
  case $found in
    "$prefix"/*) echo "PASS: a Windows project finds Qt6Widgets in $found" ;;
    *) echo "FAIL: Qt6Widgets found in '$found', not under $prefix"; failed=1 ;;
  esac
else
  echo "$log"
  echo "FAIL: a Windows project could not be configured with the relocated Qt"
  failed=1
fi
[ "$failed" -eq 0 ] && echo "PASS: the prebuilt Qt for Windows serves from $cache"
exit "$failed"
