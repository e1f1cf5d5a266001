#!/usr/bin/env bash
# Builds the Debian package and checks it: builds the program with Debian's hardening flags in
# build-deb/, runs cpack -G DEB, shows dpkg-deb --info and the contents, requires the Qt runtime
# libraries and the Song-style font among the dependencies, and runs lintian (warnings are shown,
# errors fail). As root it then installs the package with apt-get, starts the installed vbelt
# offscreen, checks that it is still running a second after taking its start-up lock, and purges
# the package again (VBELT_PACKAGE_INSTALL=0 leaves that out).
#   scripts/package.sh [build folder]     (default: build-deb)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-packages.sh $(cat scripts/packages.txt scripts/test-packages.txt)
dir=${1:-build-deb}

# dpkg-buildflags gives what Debian builds its own packages with (fortify, stack protector, relro,
# bindnow). Build type None: these flags alone, as Debian's own CMake builds do. Installing does not
# build the tests first.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
mkdir -p "$dir"
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >"$dir/configure.log" 2>&1 \
  || { cat "$dir/configure.log"; exit 1; }
cmake --build "$dir" --parallel "${JOBS:-$(nproc)}" --target vbelt vbelt_packaging_files vbelt_mime_icons
rm -f "$dir"/vbelt_*.deb
(cd "$dir" && cpack -G DEB)
debs=("$dir"/vbelt_*.deb)
deb=${debs[0]}
[ -f "$deb" ] || { echo "FAIL: cpack made no package in $dir" >&2; exit 1; }
passed=1

echo "== dpkg-deb --info $deb"
dpkg-deb --info "$deb"
echo "== dpkg-deb --contents $deb"
dpkg-deb --contents "$deb"

# The maintainer and the changelog name an address of the project's own domain, not a reserved one.
maintainer=$(dpkg-deb --field "$deb" Maintainer)
changelog_by=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/vbelt/changelog.gz | gzip -dc | sed -n 's/^ -- \(.*>\).*/\1/p' | sort -u)
for who in "$maintainer" $changelog_by; do
  case $who in
    *@*.invalid* | *@example.* | *@localhost*) echo "FAIL: a reserved address in the package: $who" >&2; exit 1 ;;
  esac
done
echo "Maintainer: $maintainer"
passed=$((passed + 1))

depends=$(dpkg-deb --field "$deb" Depends)
for needed in libqt6widgets6 libqt6printsupport6 libqt6gui6 libqt6core6 fonts-arphic-uming; do
  if ! grep -q "\\b$needed\\b" <<<"$depends"; then
    echo "FAIL: the package does not depend on $needed (Depends: $depends)" >&2
    exit 1
  fi
done
echo "Depends: $depends"
passed=$((passed + 1))
echo "Recommends: $(dpkg-deb --field "$deb" Recommends)"

# The licence travels with the package, in its copyright file.
if ! dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/vbelt/copyright | grep -q '^License: Expat$'; then
  echo "FAIL: the package's copyright file does not state the MIT (Expat) licence" >&2
  exit 1
fi
echo "Licence: MIT (Expat), in /usr/share/doc/vbelt/copyright"
passed=$((passed + 1))

echo "== lintian $deb"
# Errors fail the run; warnings and informational tags are shown and reported only.
lintian --display-info --fail-on error "$deb" >"$dir/lintian.txt" 2>&1 && lintian_status=0 || lintian_status=$?
cat "$dir/lintian.txt"
errors=$(grep -c '^E:' "$dir/lintian.txt" || true)
warnings=$(grep -c '^W:' "$dir/lintian.txt" || true)
echo "lintian: $errors error(s), $warnings warning(s)"
if [ "$lintian_status" -ne 0 ]; then
  echo "FAIL: lintian reported errors (status $lintian_status)" >&2
  exit 1
fi
passed=$((passed + 1))

if [ "${VBELT_PACKAGE_INSTALL:-1}" = 0 ] || [ "$(id -u)" -ne 0 ]; then
  echo "Package built: $deb (not installed: needs root and VBELT_PACKAGE_INSTALL not 0)"
  echo "package: $passed passed, 0 failed, 1 skipped"
  exit 0
fi
if dpkg-query -W -f='${Status}' vbelt 2>/dev/null | grep -q 'install ok installed'; then
  echo "Package built: $deb (not installed: a vbelt package is installed on this machine already)"
  echo "package: $passed passed, 0 failed, 1 skipped"
  exit 0
fi

echo "== apt-get install $deb"
tmp=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  if dpkg-query -W -f='${Status}' vbelt 2>/dev/null | grep -q 'install ok installed'; then
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq vbelt >/dev/null || true
  fi
  rm -rf "$tmp"
}
trap cleanup EXIT
if ! DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$(realpath "$deb")" \
     >"$tmp/apt.log" 2>&1; then
  cat "$tmp/apt.log"
  echo "FAIL: apt-get install $deb" >&2
  exit 1
fi
echo "Installed: $(dpkg-query -W -f='${Package} ${Version}' vbelt)"
desktop-file-validate /usr/share/applications/org.vbelt.VBelt.desktop
appstreamcli validate --no-net /usr/share/metainfo/org.vbelt.VBelt.metainfo.xml

# The installed program starts, with a runtime folder of its own for its start-up lock.
mkdir -m 700 "$tmp/runtime"
(unset QT_QPA_PLATFORMTHEME; XDG_RUNTIME_DIR=$tmp/runtime VBELT_LOCK_DIR=$tmp/runtime QT_QPA_PLATFORM=offscreen exec /usr/bin/vbelt) \
  >"$tmp/vbelt.log" 2>&1 &
pid=$!
for _ in $(seq 600); do
  [ -e "$tmp/runtime/vbelt.lock" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
started=no
if [ -e "$tmp/runtime/vbelt.lock" ]; then
  sleep 1
  kill -0 "$pid" 2>/dev/null && started=yes
fi
if [ "$started" != yes ]; then
  cat "$tmp/vbelt.log"
  echo "FAIL: the installed /usr/bin/vbelt did not keep running" >&2
  exit 1
fi
echo "The installed /usr/bin/vbelt runs (pid $pid); stopping it and purging the package."
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=
DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq vbelt >/dev/null
passed=$((passed + 1))
echo "Package built, installed, started and removed: $deb"
echo "package: $passed passed, 0 failed"
