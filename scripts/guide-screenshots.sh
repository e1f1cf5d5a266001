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
echo "Screenshots written to docs/images:"
ls -l docs/images/*.png
