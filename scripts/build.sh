#!/usr/bin/env bash
# Configures (once) and builds the project into the given folder; later runs build incrementally.
set -euo pipefail
dir=${1:-build}
shift || true
if [ ! -f "$dir/CMakeCache.txt" ]; then
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
elif [ "$#" -gt 0 ]; then
  # Options given again (a sanitizer, warnings as errors) reach a folder configured before.
  cmake -S . -B "$dir" "$@"
fi
cmake --build "$dir" --parallel "$(nproc)"
