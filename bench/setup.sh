#!/usr/bin/env bash
# Installs what building and running the benchmarks need (scripts/packages.txt and
# scripts/bench-packages.txt: Google Benchmark, hyperfine, GNU time, valgrind, Xvfb) and builds
# them in Release into the given folder (default build-bench next to bench/).
#   bench/setup.sh [build-folder]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-packages.sh $(cat scripts/packages.txt scripts/bench-packages.txt)
dir=${1:-build-bench}
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DVBELT_BENCHMARKS=ON >/dev/null
cmake --build "$dir" --parallel "$(nproc)" --target vbelt_startup_probe vbelt_startup_floor vbelt_bench
echo "Built in $dir: bench/startup.sh $dir, $dir/bench/vbelt_bench"
