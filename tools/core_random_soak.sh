#!/bin/sh
# The design model's random-use test for longer than the suite runs it: a million actions by
# default, or the number given. A seed may be given as VBELT_CORE_RANDOM_SEED to repeat a run.
#   tools/core_random_soak.sh [ACTIONS] [BUILD_DIR]
set -eu
actions=${1:-1000000}
build=${2:-build}
VBELT_CORE_RANDOM_ACTIONS=$actions exec "$build/tests/tst_core_random_use"
