#!/usr/bin/env bash
# Configures (once) and builds the project into the given folder; later runs build incrementally.
set -euo pipefail
dir=${1:-build}
shift || true
if [ ! -f "$dir/CMakeCache.txt" ]; then
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
fi
cmake --build "$dir" --parallel "$(nproc)"
