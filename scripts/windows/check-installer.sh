#!/usr/bin/env bash
# Checks the installer under Wine in a fresh prefix: a silent install for the current user, the
# installed program started on a private Xvfb display and ended with its own 结束 button, a silent
# uninstall, and then nothing of it left (files, Start-menu entry, uninstall key, the .vbelt type).
# Usage: VBELT_WINEPREFIX=<fresh prefix> scripts/windows/check-installer.sh <setup.exe>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
setup=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
export WINEPREFIX=${VBELT_WINEPREFIX:?VBELT_WINEPREFIX names the prefix for the check}
export VBELT_WINEPREFIX
run() { "$here/wine-run.sh" "$@"; }
fail() { echo "installer check FAILED: $*" >&2; exit 1; }
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)

# Wine takes its display when the prefix's first program starts, so the display comes first. Xvfb
# takes a display no other server holds and reports it (-displayfd) once it accepts clients.
# -noreset: the server would reset itself each time the last Wine process leaves it, and drop the
# next one that connects meanwhile.
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$display_file" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -f "$display_file"' EXIT
for _ in $(seq 300); do
  [ -s "$display_file" ] && break
  kill -0 $xvfb 2>/dev/null || break
  sleep 0.1
done
number=$(tr -dc '0-9' <"$display_file" || true)
[ -n "$number" ] || fail "Xvfb did not start"
display=:$number
export DISPLAY=$display
"$wineserver" -k 2>/dev/null || true
rm -rf "$WINEPREFIX"
run cmd /c exit 0
drive_c=$WINEPREFIX/drive_c
# What Wine itself keeps changing is left out: its system folder and the temporary folders.
snapshot() {
  (cd "$drive_c" && find . -path ./windows -prune -o -path '*/Temp' -prune -o -print | sort)
}
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\vbelt'
before=$(snapshot)
# What Wine's menu integration would write on the host: launcher entries, icons, menus.
host_snapshot() {
  local d
  for d in "$HOME/.local/share/applications" "$HOME/.local/share/icons" "$HOME/.local/share/desktop-directories" \
           "$HOME/.config/menus" "$HOME/.local/share/mime"; do
    [ -e "$d" ] && find "$d" -newer "$marker" -print
  done | sort
}
marker=$(mktemp)
trap 'kill $xvfb 2>/dev/null || true; rm -f "$display_file" "$marker"' EXIT
for shell in "$drive_c"/users/*/Documents; do
  [ -d "$shell" ] && [ ! -L "$shell" ] || fail "$shell is not a folder of the prefix's own"
done

echo "== installing silently for the current user"
run "$setup" /S /CurrentUser
"$wineserver" -w
user_programs=$(find "$drive_c/users" -maxdepth 5 -type d -path '*/AppData/Local/Programs' | head -1)
[ -n "$user_programs" ] || fail "no per-user program folder"
inst=$user_programs/vbelt
for f in vbelt.exe uninstall.exe LICENCE.txt guide.html; do
  [ -f "$inst/$f" ] || fail "$f not installed in $inst"
done
link=$(find "$drive_c/users" -path '*/Start Menu/Programs/普通V带传动设计计算.lnk' | head -1)
[ -n "$link" ] || fail "no Start-menu entry"
run reg query "$uninstall_key" /v DisplayName >/dev/null || fail "no uninstall key"
# The list of installed programs shows the size (in KiB) and the help link: the installed guide.
size_kib=$(run reg query "$uninstall_key" /v EstimatedSize 2>/dev/null | tr -d '\r' | sed -n 's/.*REG_DWORD[[:space:]]*//p')
installed_kib=$(du -sk "$inst" | cut -f1)
[ -n "$size_kib" ] && [ $((size_kib)) -gt $((installed_kib / 2)) ] && [ $((size_kib)) -le $((installed_kib * 2)) ] \
  || fail "EstimatedSize '$size_kib' KiB does not match the installed $installed_kib KiB"
run reg query "$uninstall_key" /v HelpLink 2>/dev/null | grep -qi 'guide.html' || fail "no HelpLink to the installed guide"
# Design files open with the installed program.
type_key='HKCU\Software\Classes\.vbelt'
command_key='HKCU\Software\Classes\vbelt.design\shell\open\command'
run reg query "$type_key" /ve 2>/dev/null | grep -q 'vbelt.design' || fail ".vbelt is not associated with vbelt.design"
run reg query "$command_key" /ve 2>/dev/null | grep -qi 'vbelt.exe" "%1"' || fail "vbelt.design does not open with vbelt.exe"
# The design files show their own icon, the second icon resource of vbelt.exe.
run reg query 'HKCU\Software\Classes\vbelt.design\DefaultIcon' /ve 2>/dev/null | grep -qi 'vbelt.exe,1' \
  || fail "vbelt.design does not show the design files' icon (vbelt.exe,1)"

echo "== starting the installed program"
(cd "$inst" && run "$inst/vbelt.exe") &
program=$!
window=
for _ in $(seq 120); do
  window=$(xdotool search --onlyvisible --name '普通V带传动设计计算' 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  sleep 0.5
done
[ -n "$window" ] || fail "the installed program showed no window"
eval "$(xdotool getwindowgeometry --shell "$window")"
# 结束 of the first window: 9000, 7350 twips, 1200 × 500 twips (15 twips to a pixel).
xdotool mousemove $((X + (9000 + 600) / 15)) $((Y + (7350 + 250) / 15)) click 1
for _ in $(seq 60); do kill -0 $program 2>/dev/null || break; sleep 0.5; done
kill -0 $program 2>/dev/null && fail "the installed program did not end with 结束"
wait $program || fail "the installed program ended with status $?"

echo "== uninstalling silently"
run "$inst/uninstall.exe" /S /CurrentUser
# The uninstaller runs on from a copy of itself in the temporary folder.
for _ in $(seq 120); do [ -e "$inst" ] || break; sleep 0.5; done
"$wineserver" -w
[ ! -e "$inst" ] || fail "$inst is still there: $(ls -A "$inst")"
[ ! -e "$link" ] || fail "the Start-menu entry is still there"
if run reg query "$uninstall_key" >/dev/null 2>&1; then fail "the uninstall key is still there"; fi
if run reg query "$type_key" >/dev/null 2>&1; then fail "the .vbelt association is still there"; fi
if run reg query 'HKCU\Software\Classes\vbelt.design' >/dev/null 2>&1; then fail "the vbelt.design type is still there"; fi
after=$(snapshot)
touched=$(host_snapshot)
[ -z "$touched" ] || fail "Wine wrote into the host's home: $touched"
if [ "$before" != "$after" ]; then
  diff <(echo "$before") <(echo "$after") >&2 || true
  fail "files left behind"
fi
echo "== installer check passed: installed, started, ended, uninstalled, nothing left"
