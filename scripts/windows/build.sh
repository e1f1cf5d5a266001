#!/usr/bin/env bash
# The Windows program, made on Debian 12: installs what is missing, builds a static Qt for Windows once
# into a cache outside the clone (reused while its version and options stay the same), cross-builds
# vbelt.exe and the test programs into build-win/, runs the tests under Wine and makes the zip and the
# installer in build-win/packages/.
#
#   scripts/windows/build.sh [--qt-only] [--no-tests] [--no-packages]
#   scripts/windows/build.sh --qt-cached   (exit status 0 when the Qt for Windows is in the cache; builds nothing)
#
# Environment: VBELT_QT_CACHE (cache folder, default /var/cache/vbelt, or ~/.cache/vbelt when that is
# not writable), VBELT_QT_ARCHIVES (folder of prebuilt Qt archives, default ../shared/cache beside the
# clone), JOBS (parallel jobs, default 8), VBELT_WIN_BUILD (build folder, default build-win).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
cd "$root"

qt_only=0 run_tests=1 make_packages=1 query=0
for arg in "$@"; do
  case $arg in
    --qt-cached) query=1 ;;
    --qt-only) qt_only=1 ;;
    --no-tests) run_tests=0 ;;
    --no-packages) make_packages=0 ;;
    *) echo "unknown option: $arg" >&2; exit 2 ;;
  esac
done

jobs=${JOBS:-8}
build=${VBELT_WIN_BUILD:-$root/build-win}
case $build in /*) ;; *) build=$root/$build ;; esac

if [ "$query" -eq 0 ]; then
  mapfile -t packages < <(grep -v '^#' "$here/packages.txt")
  bash "$root/scripts/ensure-packages.sh" "${packages[@]}"
elif ! command -v x86_64-w64-mingw32-g++-posix >/dev/null || ! dpkg-query -W qt6-base-dev-tools >/dev/null 2>&1; then
  exit 1
fi

log() { printf '== %s\n' "$*"; }
now() { date +%s; }

# ---- Qt for Windows, built once --------------------------------------------------------------------
qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools | sed 's/[+~-].*//')
qt_options=(
  -G Ninja
  -DCMAKE_BUILD_TYPE=Release
  -DQT_HOST_PATH=/usr
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake
  -DBUILD_SHARED_LIBS=OFF
  -DFEATURE_static_runtime=ON
  -DQT_BUILD_TESTS=OFF
  -DQT_BUILD_EXAMPLES=OFF
  -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_opengl=OFF
  -DFEATURE_dynamicgl=OFF
  -DFEATURE_dbus=OFF
  -DFEATURE_sql=OFF
  -DFEATURE_network=OFF
  -DFEATURE_concurrent=OFF
  -DFEATURE_xml=OFF
  -DFEATURE_icu=OFF
  -DFEATURE_tabletevent=OFF
)
qt_key=$( { echo "$qt_version"; printf '%s\n' "${qt_options[@]}"; cat "$here/mingw-w64.cmake";
            x86_64-w64-mingw32-g++-posix --version | head -1; } | sha256sum | cut -c1-12)
cache=${VBELT_QT_CACHE:-/var/cache/vbelt}
if ! mkdir -p "$cache" 2>/dev/null || [ ! -w "$cache" ]; then
  cache=${XDG_CACHE_HOME:-$HOME/.cache}/vbelt
  mkdir -p "$cache"
fi
cache=$(cd "$cache" && pwd -P)
qt_prefix=$cache/qt-win-$qt_version-$qt_key
# Prebuilt Qt archives shared beside the clone (read-only), named like the cache folder they fill.
archives=${VBELT_QT_ARCHIVES:-$root/../shared/cache}

fetch_qt_source() {
  # Debian's own source of the host Qt's version, through a private deb-src list made from the
  # machine's apt sources (its mirror or proxy), so the machine's apt configuration stays as it is.
  local apt=$cache/apt-src
  mkdir -p "$apt/lists/partial" "$cache/src"
  . /etc/os-release
  bash "$here/deb-src-list.sh" "${VERSION_CODENAME:-bookworm}" >"$apt/sources.list"
  local opts=(-o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
              -o Dir::State::Lists="$apt/lists" -o APT::Sandbox::User=root)
  apt-get "${opts[@]}" update -qq
  (cd "$cache/src" && apt-get "${opts[@]}" source --download-only "qt6-base=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)")
}

build_qt() {
  local dsc
  dsc=$(ls "$cache"/src/qt6-base_*.dsc 2>/dev/null | head -1 || true)
  [ -n "$dsc" ] || { fetch_qt_source; dsc=$(ls "$cache"/src/qt6-base_*.dsc | head -1); }
  local work=$cache/qt-win-build-$qt_key
  rm -rf "$work" "$qt_prefix"
  mkdir -p "$work"
  dpkg-source --no-check -x "$dsc" "$work/src" >/dev/null
  log "building Qt $qt_version for Windows into $qt_prefix ($jobs jobs)"
  local start
  start=$(now)
  cmake -S "$work/src" -B "$work/build" "${qt_options[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$here/mingw-w64.cmake" -DCMAKE_INSTALL_PREFIX="$qt_prefix" >"$work/configure.log" 2>&1 ||
    { tail -40 "$work/configure.log"; exit 1; }
  cmake --build "$work/build" --parallel "$jobs" >"$work/build.log" 2>&1 || { tail -40 "$work/build.log"; exit 1; }
  cmake --install "$work/build" >"$work/install.log" 2>&1 || { tail -40 "$work/install.log"; exit 1; }
  # The licence texts the packages ship: Qt's and those of the libraries bundled into it.
  local lic=$qt_prefix/share/vbelt-licences f
  mkdir -p "$lic"
  cp "$work/src/LICENSES/LGPL-3.0-only.txt" "$work/src/LICENSES/GPL-3.0-only.txt" "$lic/"
  for f in freetype/docs/FTL.TXT harfbuzz-ng/COPYING pcre2/LICENCE libpng/LICENSE libjpeg/LICENSE md4c/LICENSE.md \
           zlib/LICENSE double-conversion/LICENSE easing/LICENSE tinycbor/LICENSE icc/LICENSE.txt rfc6234/LICENSE \
           blake2/COPYING sha3/BRG_ENDIAN_LICENSE; do
    cp "$work/src/src/3rdparty/$f" "$lic/${f%%/*}-$(basename "$f")"
  done
  echo "$(( $(now) - start ))" >"$qt_prefix/.vbelt-build-seconds"
  touch "$qt_prefix/.vbelt-complete"
  rm -rf "$work"
  log "Qt built in $(cat "$qt_prefix/.vbelt-build-seconds") s"
}

# A Qt built elsewhere with this very key, as an archive of the cache folder, only when its checksum is
# the one recorded beside this script. The archives are made in /var/cache/vbelt, which its qt.conf and
# build files name: unpacked into another cache folder they are moved to it (relocate_qt).
archive_cache=/var/cache/vbelt
unpack_qt() {
  local archive=$archives/${qt_prefix##*/}.tar.xz name expected actual unpack
  name=${archive##*/}
  [ -f "$archive" ] || return 1
  expected=$(awk -v n="$name" '$2 == n { print $1 }' "$here/qt-archives.sha256")
  if [ -z "$expected" ]; then
    log "not using $archive: no checksum for it in $here/qt-archives.sha256"
    return 1
  fi
  actual=$(sha256sum "$archive" | cut -d' ' -f1)
  if [ "$actual" != "$expected" ]; then
    log "not using $archive: its sha256 is $actual, expected $expected"
    return 1
  fi
  unpack=$(mktemp -d "$cache/.unpack.XXXXXX")
  tar -xJf "$archive" -C "$unpack"
  if [ ! -f "$unpack/${qt_prefix##*/}/.vbelt-complete" ]; then
    rm -rf "$unpack"
    log "not using $archive: it holds no complete ${qt_prefix##*/}"
    return 1
  fi
  if [ "$cache" != "$archive_cache" ] && ! relocate_qt "$unpack/${qt_prefix##*/}" "$qt_prefix"; then
    rm -rf "$unpack"
    return 1
  fi
  rm -rf "$qt_prefix"
  mv "$unpack/${qt_prefix##*/}" "$qt_prefix"
  rm -rf "$unpack"
  log "Qt for Windows unpacked from $archive into $qt_prefix"
}

# The Qt unpacked into `dir`, made in the archives' cache folder, made to serve from `prefix` in this
# one: its CMake package files find everything relative to themselves already; the build files name the
# folders, and qmake's configuration gives paths relative to bin/ and to /usr.
relocate_qt() {
  local dir=$1 prefix=$2 conf=$1/bin/target_qt.conf from to files file
  # The two folders as sed takes them literally: the one as a pattern, the other as a replacement.
  from=$(printf '%s/' "$archive_cache" | sed 's/[][\\.*^$/]/\\&/g')
  to=$(printf '%s/' "$cache" | sed 's/[\\&/]/\\&/g')
  mapfile -d '' files < <(grep -rIlZ --exclude=target_qt.conf -- "$archive_cache/" "$dir" || true)
  for file in "${files[@]}"; do
    sed -i "s/$from/$to/g" "$file" || return 1
  done
  [ -f "$conf" ] || { log "not using the archive: it has no $conf"; return 1; }
  sed -i -e "s|^HostPrefix=.*|HostPrefix=$(realpath -m --relative-to="$prefix/bin" /usr)|" \
    -e "s|^HostData=.*|HostData=$(realpath -m --relative-to=/usr "$prefix")|" "$conf" || return 1
  if grep -rIq -- "$archive_cache/" "$dir"; then
    log "not using the archive: its Qt still names $archive_cache"
    return 1
  fi
  log "Qt for Windows moved from $archive_cache to $cache (${#files[@]} files and bin/target_qt.conf)"
}

if [ "$query" -eq 1 ]; then
  [ -f "$qt_prefix/.vbelt-complete" ] && echo "$qt_prefix"
  exit $?
fi
if [ -f "$qt_prefix/.vbelt-complete" ]; then
  log "Qt for Windows from the cache: $qt_prefix"
elif ! unpack_qt; then
  build_qt
fi
[ "$qt_only" -eq 1 ] && exit 0

# ---- the program and its tests, cross-built -------------------------------------------------------
wine_prefix=$build/wine
emulator="/usr/bin/env;VBELT_WINEPREFIX=$wine_prefix;$here/wine-run.sh"
host=$build/host
log "cross-building vbelt.exe and the tests into $build"
start=$(now)
# The Linux build of the session test drives vbelt.exe under Wine from outside, as a user would.
cmake -S "$root" -B "$host" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVBELT_FUZZ=OFF >/dev/null
cmake --build "$host" --parallel "$jobs" --target tst_user_session >/dev/null
# What bin/qt-cmake runs, without that script, which takes no space in the folder's name.
cmake -DCMAKE_TOOLCHAIN_FILE="$qt_prefix/lib/cmake/Qt6/qt.toolchain.cmake" -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVBELT_FUZZ=OFF \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$here/mingw-w64.cmake" -DCMAKE_CROSSCOMPILING_EMULATOR="$emulator" \
  -DVBELT_HOST_SESSION_TEST="$host/tests/tst_user_session" >/dev/null
cmake --build "$build" --parallel "$jobs"
log "built in $(( $(now) - start )) s"
[ "$run_tests" -eq 1 ] || [ "$make_packages" -eq 1 ] || exit 0

# One Wine prefix for the tests and the installer check; its server stays up between the tests.
if [ ! -f "$wine_prefix/system.reg" ]; then
  log "making the Wine prefix $wine_prefix"
  VBELT_WINEPREFIX=$wine_prefix "$here/wine-run.sh" cmd /c exit 0
fi
export WINEPREFIX=$wine_prefix
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
"$wineserver" -p60 2>/dev/null || true
trap '"$wineserver" -k 2>/dev/null || true' EXIT

if [ "$run_tests" -eq 1 ]; then
  log "running the tests under Wine"
  start=$(now)
  # Now and then a test program under Wine hangs at its exit after every case has passed; such a
  # test is run once more, and a second failure counts.
  QT_QPA_PLATFORMTHEME= ctest --test-dir "$build" --output-on-failure -j "$jobs" -LE 'linux_only|wine_session' \
    --repeat until-pass:2
  log "tests under Wine took $(( $(now) - start )) s"
  # The black-box session of vbelt.exe on Xvfb, typed through a whole design and saved.
  # Wine takes its display when the prefix's first program starts: the session starts afresh.
  "$wineserver" -k 2>/dev/null || true
  "$wineserver" -w 2>/dev/null || true
  ctest --test-dir "$build" --output-on-failure -L wine_session
  log "wine_user_session passed"
fi

[ "$make_packages" -eq 1 ] || exit 0
bash "$here/package.sh" "$build" "$qt_prefix"
