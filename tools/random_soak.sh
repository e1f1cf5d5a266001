#!/usr/bin/env bash
# A long run of the random-use test: consecutive seeds, each a fresh wizard with thousands of
# random actions, offscreen, for the given time. Prints the seeds and actions run, or the first
# failing seed and action (replay it with VBELT_SEEDS=<seed> tests/tst_random_use).
#   tools/random_soak.sh [seconds (600)] [first seed (1000)] [build folder (build)]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
first=${2:-1000}
dir=${3:-build}
if [ ! -x "$dir/tests/tst_random_use" ]; then
  scripts/build.sh "$dir"
fi
unset QT_QPA_PLATFORMTHEME
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
VBELT_SOAK_SECONDS=$seconds VBELT_SEEDS=$first "$dir/tests/tst_random_use" soak
