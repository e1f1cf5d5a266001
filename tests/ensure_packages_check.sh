#!/usr/bin/env bash
# scripts/ensure-packages.sh with VBELT_PACKAGE_INSTALL=0 installs nothing: asked for a package that is
# not installed, it names it and the command to install it, fails, and calls neither apt-get nor sudo
# (stand-ins on PATH record any call). Installed packages pass without a word, either way.
#   tests/ensure_packages_check.sh <source folder>
set -uo pipefail
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
for tool in apt-get sudo; do
  printf '#!/bin/sh\necho "%s $*" >>"%s/calls"\n' "$tool" "$work" >"$work/bin/$tool"
  chmod +x "$work/bin/$tool"
done
failed=0
missing=vbelt-no-such-package-for-the-check
out=$(PATH=$work/bin:$PATH VBELT_PACKAGE_INSTALL=0 bash "$src/scripts/ensure-packages.sh" bash "$missing" 2>&1)
status=$?
if [ "$status" -eq 0 ]; then
  echo "FAIL: a missing package passed with VBELT_PACKAGE_INSTALL=0"
  failed=1
fi
if [ -s "$work/calls" ]; then
  echo "FAIL: VBELT_PACKAGE_INSTALL=0 called the package tools:"
  cat "$work/calls"
  failed=1
fi
case $out in
  *"apt-get install -y $missing"*) ;;
  *) echo "FAIL: the message does not give the command that installs $missing: $out"; failed=1 ;;
esac
out=$(PATH=$work/bin:$PATH VBELT_PACKAGE_INSTALL=0 bash "$src/scripts/ensure-packages.sh" bash 2>&1) || {
  echo "FAIL: an installed package failed: $out"
  failed=1
}
[ "$failed" -eq 0 ] && echo "PASS: VBELT_PACKAGE_INSTALL=0 installs nothing and names what is missing"
exit "$failed"
