#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (offscreen).
#   ./test.sh             the normal build in build/
#   ./test.sh --sanitize  the whole suite built with AddressSanitizer and UBSan in build-sanitize/
set -euo pipefail
cd "$(dirname "$0")"
scripts/ensure-packages.sh $(cat scripts/packages.txt scripts/test-packages.txt)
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
