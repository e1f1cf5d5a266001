#!/usr/bin/env bash
# Renews the user guide's screenshots in docs/images: builds the screenshot driver (target
# vbelt_guide_screens, not part of the normal build), which types the guide's worked design into
# the real windows, and runs it offscreen. Look at the pictures afterwards, and update the
# parameter list quoted in docs/guide.md from the printed one if it changed.
#   scripts/guide-screenshots.sh [build folder]     (default: build-guide)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-packages.sh $(cat scripts/packages.txt)
dir=${1:-build-guide}
if [ ! -f "$dir/CMakeCache.txt" ]; then
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$dir" --parallel "$(nproc)" --target vbelt_guide_screens
unset QT_QPA_PLATFORMTHEME
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
export VBELT_GUIDE_IMAGES="$PWD/docs/images"
mkdir -p "$VBELT_GUIDE_IMAGES"
"$dir/vbelt_guide_screens" -silent
# Again at 200 %, on a screen big enough for the windows at that size (2400 x 1800 pixels); the
# platform's option ends at a colon, so the screen's file is named relatively.
screen=$(mktemp -d screen-XXXXXX)
trap 'rm -rf "$screen"' EXIT
echo '{"screens": [{"name": "2x", "x": 0, "y": 0, "width": 2400, "height": 1800, "logicalDpi": 96}]}' >"$screen/screen.json"
QT_SCALE_FACTOR=2 QT_QPA_PLATFORM="offscreen:configfile=$screen/screen.json" "$dir/vbelt_guide_screens" -silent
echo "Screenshots written to docs/images:"
ls -l docs/images/*.png
