#!/usr/bin/env bash
# Runs the tests whose meaning depends on file permissions once more without root's rights, since
# root ignores file modes. As root they run as nobody:nogroup (setpriv: no supplementary groups,
# no capabilities, a fresh HOME, TMPDIR and XDG_RUNTIME_DIR); as any other user, as that user.
# Cases that need root (immutable files, device nodes) skip there; every skip is listed.
#   scripts/test-unprivileged.sh [build folder]     (default build/, as ./test.sh leaves it)
# When the unprivileged user cannot read the build or the sources where they are (a clone in a
# folder closed to others), the tests are built in a world-readable copy first.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
tests=(tst_faults tst_output_save tst_report_export tst_single_instance tst_design_files_safety)
pattern="^($(IFS='|'; echo "${tests[*]}"))\$"
source_of() { sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$1/CMakeCache.txt"; }
[ -f "$build/CMakeCache.txt" ] || { echo "no build in $build: run ./test.sh first" >&2; exit 1; }
src=$(source_of "$build")
SECONDS=0

work=$(mktemp -d /tmp/vbelt-unprivileged.XXXXXX)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
mkdir "$work/ctest"
as_user=()
user=$(id -un)
if [ "$(id -u)" -eq 0 ]; then
  user=nobody
  group=nogroup
  mkdir "$work/home" "$work/tmp" "$work/runtime"
  chown "$user:$group" "$work/home" "$work/tmp" "$work/runtime" "$work/ctest"
  chmod 700 "$work/runtime"
  # Nothing of root's environment (its bus, display, folders) reaches the tests.
  keep=()
  for name in PATH TERM ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
    [ -n "${!name:-}" ] && keep+=("$name=${!name}")
  done
  as_user=(setpriv --reuid="$user" --regid="$group" --clear-groups --inh-caps=-all --bounding-set=-all
           env -i "${keep[@]}" USER="$user" LOGNAME="$user" HOME="$work/home" TMPDIR="$work/tmp"
           XDG_RUNTIME_DIR="$work/runtime" VBELT_LOCK_DIR="$work/runtime" LANG=C.UTF-8)
  "${as_user[@]}" sh -c '[ "$(id -u)" -ne 0 ]' || { echo "could not drop root's rights" >&2; exit 1; }
fi

# The test programs, the program they start and the test data, as the user who runs them sees them.
readable() {
  local b=$1 s=$2 t
  for t in "${tests[@]}"; do "${as_user[@]}" test -x "$b/tests/$t" || return 1; done
  "${as_user[@]}" test -x "$b/vbelt" || return 1
  [ -z "$("${as_user[@]}" find "$s/tests/data" ! -readable -print -quit 2>&1)" ]
}

if ! readable "$build" "$src"; then
  echo "$user cannot read $build or $src: building the tests in a world-readable copy"
  mkdir "$work/src"
  tar -C "$src" --exclude=./.git --exclude='./build*' --exclude=./tmp -cf - . | tar -C "$work/src" -xf -
  options=()
  for name in CMAKE_BUILD_TYPE VBELT_SANITIZE; do
    value=$(sed -n "s/^$name:[A-Z]*=//p" "$build/CMakeCache.txt")
    [ -n "$value" ] && options+=("-D$name=$value")
  done
  cmake -S "$work/src" -B "$work/build" "${options[@]}" >"$work/configure.log" || { cat "$work/configure.log"; exit 1; }
  cmake --build "$work/build" --parallel "$(nproc)" --target vbelt "${tests[@]}" >"$work/build.log" \
    || { cat "$work/build.log"; exit 1; }
  chmod -R a+rX "$work/src" "$work/build"
  build=$work/build
  src=$work/src
  readable "$build" "$src" || { echo "$user cannot read the copy in $work either" >&2; exit 1; }
fi

# ctest writes its logs beside its test file: a copy in the user's own folder takes them.
cp "$build/tests/CTestTestfile.cmake" "$work/ctest/"
chmod a+r "$work/ctest/CTestTestfile.cmake"
log=$work/ctest.log
unset QT_QPA_PLATFORMTHEME
status=0
"${as_user[@]}" ctest --test-dir "$work/ctest" -R "$pattern" --parallel "${#tests[@]}" -V >"$log" 2>&1 || status=$?
# The whole output of each failed test, as --output-on-failure shows it; the skips of all.
failed=$(sed -n '/tests FAILED:/,$s/^[[:space:]]*\([0-9][0-9]*\) - .*/\1/p' "$log" | paste -sd'|')
if [ -n "$failed" ]; then
  grep -E "^($failed): " "$log"
elif [ "$status" -ne 0 ]; then
  cat "$log"
fi
grep -E '^[0-9]+: SKIP ' "$log" | sed -E 's/^[0-9]+: //' || true
sed -n '/tests passed/,$p' "$log"
echo "as $user: ${tests[*]} in $SECONDS s"
exit "$status"
