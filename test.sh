#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (offscreen).
#   ./test.sh             the normal build in build/
#   ./test.sh --sanitize  the whole suite built with AddressSanitizer and UBSan in build-sanitize/
set -euo pipefail
cd "$(dirname "$0")"
scripts/ensure-packages.sh $(cat scripts/packages.txt scripts/test-packages.txt)
# The number-text test writes numbers under a locale with a decimal comma: as root, de_DE.UTF-8 is
# generated once (kept in /etc/locale.gen, so a later locale-gen keeps it too).
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  if [ "$(id -u)" -eq 0 ] && [ "${VBELT_PACKAGE_INSTALL:-1}" != 0 ]; then
    sed -i 's/^# *\(de_DE\.UTF-8 UTF-8\)$/\1/' /etc/locale.gen
    grep -qx 'de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' >>/etc/locale.gen
    locale-gen >/dev/null
  else
    echo "No de_DE.UTF-8 locale and not root (or VBELT_PACKAGE_INSTALL=0): the decimal-comma test skips."
  fi
fi
dir=build
extra=()
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-sanitize
  extra=(-DVBELT_SANITIZE=ON)
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
# VBELT_WERROR=1 (as CI sets it) makes every compiler warning an error.
if [ "${VBELT_WERROR:-0}" = 1 ]; then
  extra+=(-DVBELT_WERROR=ON)
fi
scripts/build.sh "$dir" "${extra[@]}"
unset QT_QPA_PLATFORMTHEME
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)"
