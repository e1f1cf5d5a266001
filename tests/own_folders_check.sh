#!/usr/bin/env bash
# Test programs run by hand, as CONTRIBUTING says, without ctest's environment: they write nothing
# into the user's home, and a copy of the program the user runs meanwhile, holding its start-up
# lock, does not make them fail. Each program runs with a fresh home, the user's runtime folder and
# no XDG folders named; the user's copy has a home of its own.
#   tests/own_folders_check.sh BUILD PROGRAM...
set -uo pipefail
build=$1
shift
work=$(mktemp -d)
holder=
cleanup() {
  if [ -n "$holder" ]; then kill "$holder" 2>/dev/null || true; wait "$holder" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME
mkdir -m 700 "$work/run"
mkdir "$work/user"
# The user's runtime folder, and the lock folder named for the user's copy, are one.
export XDG_RUNTIME_DIR=$work/run VBELT_LOCK_DIR=$work/run QT_QPA_PLATFORM=offscreen

HOME=$work/user "$build/vbelt" >"$work/user.log" 2>&1 &
holder=$!
# Until the user's copy holds its lock, however long its start takes; the ctest timeout bounds it.
until [ -e "$work/run/vbelt.lock" ]; do
  if ! kill -0 "$holder" 2>/dev/null; then
    cat "$work/user.log"
    echo "FAIL: the user's copy of vbelt ended before it took its lock"
    exit 1
  fi
  sleep 0.1
done

failed=0
for program in "$@"; do
  home=$work/home-$program
  mkdir "$home"
  if ! HOME=$home "$build/tests/$program" >"$work/$program.log" 2>&1; then
    cat "$work/$program.log"
    echo "FAIL: $program, run by hand while the user's copy runs"
    failed=1
  fi
  written=$(cd "$home" && find . -mindepth 1 | sort)
  if [ -n "$written" ]; then
    echo "FAIL: $program wrote into the user's home:"
    echo "$written"
    failed=1
  else
    echo "PASS: $program wrote nothing into the user's home"
  fi
done
exit "$failed"
