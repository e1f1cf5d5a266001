#!/usr/bin/env bash
# The installed program: installs the build folder into a temporary prefix with cmake --install,
# checks that the launcher entry, the AppStream metadata and the icon are there and agree with each
# other, validates them with desktop-file-validate and appstreamcli, and starts the installed vbelt
# offscreen: it must still be running a second after it has taken its start-up lock.
#   tests/install_check.sh <build folder> [cmake]
# Exit status 77 (ctest: skipped) when a validator is missing and everything else passed.
set -euo pipefail
build=${1:?usage: install_check.sh <build folder> [cmake]}
cmake=${2:-cmake}
id=org.vbelt.VBelt

tmp=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$tmp"
}
trap cleanup EXIT

failures=0
skipped=()
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "PASS: $*"; }

prefix=$tmp/prefix
if ! "$cmake" --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1; then
  cat "$tmp/install.log"
  echo "FAIL: cmake --install $build --prefix $prefix"
  exit 1
fi
pass "cmake --install into a temporary prefix"

desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
icon=$prefix/share/icons/hicolor/scalable/apps/$id.svg
for f in "$prefix/bin/vbelt" "$desktop" "$metainfo" "$icon" "$prefix/share/man/man1/vbelt.1.gz" \
         "$prefix/share/doc/vbelt/copyright" "$prefix/share/doc/vbelt/guide.md" "$prefix/share/doc/vbelt/guide.html"; do
  [ -s "$f" ] || fail "missing or empty: ${f#"$prefix"/}"
done
[ -x "$prefix/bin/vbelt" ] || fail "bin/vbelt is not executable"
# Every picture the guide shows is installed with it, in either form.
for guide in "$prefix/share/doc/vbelt/guide.md" "$prefix/share/doc/vbelt/guide.html"; do
  [ -f "$guide" ] || continue
  for picture in $(grep -o 'images/[A-Za-z0-9_.-]*\.png' "$guide" | sort -u); do
    [ -s "$prefix/share/doc/vbelt/$picture" ] || fail "the guide shows $picture, which is not installed"
  done
done

# The launcher starts the installed program and shows the installed icon; the metainfo names
# the installed launcher and the program.
if [ -f "$desktop" ]; then
  exec_cmd=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
  icon_name=$(sed -n 's/^Icon=//p' "$desktop")
  [ -x "$prefix/bin/$exec_cmd" ] || fail "Exec=$exec_cmd is not an installed program"
  [ "$icon_name" = "$id" ] || fail "Icon=$icon_name, expected $id"
  grep -q '^Name=普通V带传动设计计算$' "$desktop" || fail "desktop entry: Name is not 普通V带传动设计计算"
  grep -q '^Name\[en\]=V-belt drive design$' "$desktop" || fail "desktop entry: Name[en] is not V-belt drive design"
  grep -q '^Exec=vbelt %f$' "$desktop" || fail "desktop entry: Exec does not pass the file (Exec=vbelt %f)"
  grep -q '^MimeType=application/x-vbelt-design;$' "$desktop" || fail "desktop entry: MimeType is not the design files' type"
fi
# The design files' type: installed for the MIME database, with the *.vbelt glob; where the
# database tool is there, the prefix's own database maps a design file to it.
mime=$prefix/share/mime/packages/$id.xml
if [ -s "$mime" ]; then
  grep -q '<mime-type type="application/x-vbelt-design">' "$mime" || fail "MIME package: no application/x-vbelt-design"
  grep -q '<glob pattern="\*.vbelt"/>' "$mime" || fail "MIME package: no *.vbelt glob"
  if command -v update-mime-database >/dev/null 2>&1; then
    update-mime-database "$prefix/share/mime" >/dev/null 2>&1 || fail "update-mime-database rejects the MIME package"
    grep -q '^application/x-vbelt-design:\*\.vbelt$' "$prefix/share/mime/globs" \
      || fail "the MIME database does not map *.vbelt to application/x-vbelt-design"
  fi
else
  fail "missing or empty: share/mime/packages/$id.xml"
fi
# A design file shows its own icon, the type's name with - for /: the scalable one and PNGs of each size.
mime_icons=$prefix/share/icons/hicolor
grep -q '<svg' "$mime_icons/scalable/mimetypes/application-x-vbelt-design.svg" 2>/dev/null \
  || fail "missing: the scalable icon of application/x-vbelt-design"
for size in 16 22 24 32 48 64 128 256; do
  png=$mime_icons/${size}x$size/mimetypes/application-x-vbelt-design.png
  # The PNG signature, then the width and height of its header chunk, big-endian.
  [ "$(od -An -tx1 -N4 "$png" 2>/dev/null | tr -d ' ')" = 89504e47 ] \
    && [ "$(od -An -tu1 -j16 -N8 "$png" | tr -s ' ' | sed 's/^ //; s/ $//')" = \
         "0 0 $((size >> 8)) $((size & 255)) 0 0 $((size >> 8)) $((size & 255))" ] \
    || fail "missing or not a $size x $size PNG: ${png#"$prefix"/}"
done
if [ -f "$metainfo" ]; then
  grep -q "<id>$id</id>" "$metainfo" || fail "metainfo id is not $id"
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" \
    || fail "metainfo does not launch $id.desktop"
  grep -q '<binary>vbelt</binary>' "$metainfo" || fail "metainfo does not provide the binary vbelt"
fi
if [ -f "$icon" ]; then
  grep -q '<svg' "$icon" || fail "the icon is not an SVG picture"
fi
# Beside the SVG, the icon as PNG at each usual size, each picture as large as its folder says
# (the width and height of a PNG's header, bytes 17 to 24).
for size in 16 22 24 32 48 64 128 256; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
  if [ ! -s "$png" ]; then
    fail "missing: ${png#"$prefix"/}"
    continue
  fi
  header=$(od -An -tx1 -j12 -N12 "$png" | tr -d ' \n')
  expected=$(printf '49484452%08x%08x' "$size" "$size")
  [ "$header" = "$expected" ] || fail "${png#"$prefix"/} is not a ${size}x${size} PNG picture"
done
[ "$failures" -eq 0 ] && pass "installed files present and consistent"

if command -v desktop-file-validate >/dev/null 2>&1; then
  # Errors give a non-zero status; warnings are printed only, and fail here as well.
  if out=$(desktop-file-validate "$desktop" 2>&1) && ! grep -qi 'error\|warning' <<<"$out"; then
    [ -z "$out" ] || echo "$out"
    pass "desktop-file-validate"
  else
    echo "$out"
    fail "desktop-file-validate $id.desktop"
  fi
else
  echo "SKIP: desktop-file-validate is not installed (Debian package desktop-file-utils)"
  skipped+=(desktop-file-validate)
fi

# The release notes, the changelog and the manual page name the report and the F1 guide.
grep -q 'calculation report' "$metainfo" && grep -q 'F1' "$metainfo" || fail "metainfo: no report or F1 guide"
changelog=$(ls "$prefix"/share/doc/vbelt/changelog* 2>/dev/null | head -1)
if [ -n "$changelog" ]; then
  zcat -f "$changelog" | grep -q 'report' && zcat -f "$changelog" | grep -q 'F1' || fail "changelog: no report or F1 guide"
fi
zcat "$prefix/share/man/man1/vbelt.1.gz" | grep -q 'report' && zcat "$prefix/share/man/man1/vbelt.1.gz" | grep -q 'F1' \
  || fail "manual page: no report or F1 guide"

if command -v appstreamcli >/dev/null 2>&1; then
  # validate-tree also checks that the launcher the metainfo names is installed beside it.
  # Plain validation also fetches every address the metainfo names: none may be a placeholder.
  if out=$(appstreamcli validate "$metainfo" 2>&1) \
     && out2=$(appstreamcli validate-tree --no-net "$prefix" 2>&1); then
    pass "appstreamcli validate and validate-tree"
  else
    echo "$out"
    echo "${out2:-}"
    fail "appstreamcli validate $id.metainfo.xml"
  fi
else
  echo "SKIP: appstreamcli is not installed (Debian package appstream)"
  skipped+=(appstreamcli)
fi

# The installed program starts. Its own runtime folder keeps its start-up lock apart from any
# other copy on this machine; the lock appearing there shows it got past the start.
run=$tmp/runtime
mkdir -m 700 "$run"
XDG_RUNTIME_DIR=$run VBELT_LOCK_DIR=$run QT_QPA_PLATFORM=offscreen "$prefix/bin/vbelt" >"$tmp/vbelt.log" 2>&1 &
pid=$!
for _ in $(seq 600); do
  [ -e "$run/vbelt.lock" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
if [ -e "$run/vbelt.lock" ]; then
  sleep 1
  if kill -0 "$pid" 2>/dev/null; then
    pass "the installed vbelt runs (pid $pid)"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
  else
    wait "$pid" && status=0 || status=$?
    cat "$tmp/vbelt.log"
    fail "the installed vbelt ended with status $status within a second of starting"
  fi
  pid=
else
  cat "$tmp/vbelt.log"
  if kill -0 "$pid" 2>/dev/null; then
    fail "the installed vbelt took no start-up lock in $run"
  else
    wait "$pid" && status=0 || status=$?
    fail "the installed vbelt ended with status $status before taking its start-up lock"
    pid=
  fi
fi

# A dock ties a window to its launcher by the window's class, which Qt takes from the program's
# name: the installed vbelt, shown on a private X server, carries the StartupWMClass its entry names.
wmclass=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[ -n "$wmclass" ] || fail "desktop entry: no StartupWMClass"
if [ -n "$wmclass" ] && command -v Xvfb >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1; then
  # -noreset: a server that resets itself as its last client leaves drops one that connects meanwhile.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$tmp/display" >/dev/null 2>&1 &
  xvfb=$!
  # The number comes once the server accepts clients, however long its start takes on a busy
  # machine (the test's time limit bounds it); a server that ends has none to give.
  until grep -q '^[0-9][0-9]*$' "$tmp/display" 2>/dev/null; do
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.05
  done
  display=:$(head -n1 "$tmp/display" 2>/dev/null || true)
fi
if [ "${display:-:}" = : ] && [ -n "${xvfb:-}" ]; then
  fail "Xvfb ended before it reported a display"
elif [ -n "${xvfb:-}" ]; then
  rm -rf "$run" && mkdir -m 700 "$run"
  DISPLAY=$display XDG_RUNTIME_DIR=$run VBELT_LOCK_DIR=$run QT_QPA_PLATFORM=xcb "$prefix/bin/vbelt" >"$tmp/vbelt-x.log" 2>&1 &
  pid=$!
  found=
  for _ in $(seq 200); do
    found=$(DISPLAY=$display xdotool search --class "^$wmclass\$" 2>/dev/null | head -n1 || true)
    [ -n "$found" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  if [ -n "$found" ] && [ "$(DISPLAY=$display xdotool getwindowname "$found")" = "普通V带传动设计计算" ]; then
    pass "the window of the installed vbelt has the class $wmclass its launcher names"
  else
    cat "$tmp/vbelt-x.log"
    fail "no window of class $wmclass and title 普通V带传动设计计算 appeared"
  fi
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
else
  echo "SKIP: the window class is not checked without Xvfb and xdotool"
  skipped+=(Xvfb)
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
if [ ${#skipped[@]} -gt 0 ]; then
  echo "SKIP: not validated with ${skipped[*]}; every other check passed"
  exit 77
fi
echo "All install checks passed"
