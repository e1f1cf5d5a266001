#!/usr/bin/env bash
# Start-up of the program against the toolkit's floor, side by side in one run.
#
#   bench/startup.sh [build-folder]        (default: build-bench next to this folder)
#
# Runs vbelt_startup_probe (the program's own start, ended after the first paint of the step-1
# window) and vbelt_startup_floor (one empty window of the same size with the same Qt set-up,
# ended the same way) alternately, first on the offscreen platform, then on a private Xvfb
# server. For each it prints the median wall time of a whole process (exec to exit), the median
# time from the start of main to the end of that first paint as measured inside the process
# (without the dynamic loading before main and the tear-down after it), and the median
# peak resident memory (/usr/bin/time %M), with the ratios probe / floor.
#
# Environment: RUNS (alternated pairs per platform, default 30), WARMUP (default 3),
# PLATFORMS (default "offscreen xcb"), HYPERFINE=1 adds a hyperfine cross-check of the wall times,
# CALLGRIND=1 adds one run of each under callgrind on the offscreen platform (instruction counts,
# free of the machine's load; the profiles are kept in build-folder/bench/callgrind/).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=${1:-$here/../build-bench}
build=$(cd "$build" && pwd)
runs=${RUNS:-30}
warmup=${WARMUP:-3}
platforms=${PLATFORMS:-offscreen xcb}
probe=$build/bench/vbelt_startup_probe
floor=$build/bench/vbelt_startup_floor

for exe in "$probe" "$floor"; do
  if [[ ! -x $exe ]]; then
    echo "missing $exe; install the tools and build first: bench/setup.sh" >&2
    exit 1
  fi
done
if [[ ! -x /usr/bin/time ]]; then
  echo "/usr/bin/time is missing: bench/setup.sh installs it" >&2
  exit 1
fi

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  if [[ -n $xvfb_pid ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
  [[ ${XDG_RUNTIME_DIR:-} == /dev/shm/vbelt-bench.* ]] && rm -rf "$XDG_RUNTIME_DIR"
  return 0
}
trap cleanup EXIT

# A runtime folder of our own, so the program's second-copy lock never meets a copy the user
# has open (it would show its refusal and never paint the step-1 window). A session's runtime
# folder is a tmpfs (/run/user/UID); /dev/shm is one too, where the lock's fdatasync is free as
# it is in a session. On a disk it would add about a millisecond to the program alone.
if [[ -d /dev/shm && -w /dev/shm ]]; then
  export XDG_RUNTIME_DIR=$(mktemp -d -p /dev/shm vbelt-bench.XXXXXX)
else
  export XDG_RUNTIME_DIR=$work/runtime
  mkdir "$XDG_RUNTIME_DIR"
fi
chmod 700 "$XDG_RUNTIME_DIR"
export VBELT_LOCK_DIR=$XDG_RUNTIME_DIR
# Data, settings and cache folders of our own too: a recovery file left in the user's data folder
# would ask its question and the probe would never see the step-1 window painted.
export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"
unset QT_QPA_PLATFORMTHEME
export LC_ALL=C.UTF-8

start_xvfb() {
  # -displayfd lets the server pick a free display number and tell it.
  # -noreset: otherwise the server resets itself after each run, and the next start may meet the reset.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [[ -s $work/display ]] && break
    sleep 0.05
  done
  if [[ ! -s $work/display ]]; then
    echo "Xvfb did not start" >&2
    exit 1
  fi
  export DISPLAY=:$(head -n1 "$work/display")
}

# One run: appends "wall_us paint_ms rss_kb" to the file $2.
run_once() {
  local exe=$1 out=$2 t0 t1 paint rss
  t0=${EPOCHREALTIME/./}
  /usr/bin/time -f %M -o "$work/rss" "$exe" --report >"$work/stdout" 2>"$work/stderr" || {
    echo "$exe failed:" >&2
    cat "$work/stderr" >&2
    exit 1
  }
  t1=${EPOCHREALTIME/./}
  paint=$(awk '/^painted-ms/ {print $2}' "$work/stdout")
  rss=$(tail -n1 "$work/rss")
  echo "$((t1 - t0)) $paint $rss" >>"$out"
}

median() {  # median of column $2 of file $1
  awk -v c="$2" '{print $c}' "$1" | sort -g | awk '{v[NR] = $1} END {
    if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

measure() {
  local platform=$1 p=$work/probe.$1 f=$work/floor.$1
  export QT_QPA_PLATFORM=$platform
  : >"$p"
  : >"$f"
  for _ in $(seq "$warmup"); do
    run_once "$probe" /dev/null
    run_once "$floor" /dev/null
  done
  for i in $(seq "$runs"); do
    # Alternated, and the order swapped every pair, so drifting load falls on both alike.
    if ((i % 2)); then
      run_once "$probe" "$p"
      run_once "$floor" "$f"
    else
      run_once "$floor" "$f"
      run_once "$probe" "$p"
    fi
  done
  renders=$("$probe" --report | awk '/^renders/ {$1 = ""; print substr($0, 2)}')

  local pw fw pp fp pr fr
  pw=$(median "$p" 1); fw=$(median "$f" 1)
  pp=$(median "$p" 2); fp=$(median "$f" 2)
  pr=$(median "$p" 3); fr=$(median "$f" 3)
  echo
  echo "== $platform${DISPLAY:+ (DISPLAY=$DISPLAY)}: median of $runs alternated runs each, $warmup warm-up pairs"
  awk -v pw="$pw" -v fw="$fw" -v pp="$pp" -v fp="$fp" -v pr="$pr" -v fr="$fr" 'BEGIN {
    printf "%-34s %12s %12s %10s\n", "", "program", "floor", "ratio"
    printf "%-34s %9.1f ms %9.1f ms %10.3f\n", "wall time, exec to exit", pw / 1000, fw / 1000, pw / fw
    printf "%-34s %9.1f ms %9.1f ms %10.3f\n", "main to painted window (in proc.)", pp, fp, pp / fp
    printf "%-34s %8.1f MiB %8.1f MiB %+9.1f MiB\n", "peak resident memory", pr / 1024, fr / 1024, (pr - fr) / 1024
  }'
  echo "pictures rendered by the start (KaTable BeltTypeChart DatumLength FactorTables SolidPulley WebPulley SpokedPulley): $renders"

  if [[ ${HYPERFINE:-0} == 1 ]]; then
    hyperfine -N --warmup "$warmup" --runs "$runs" "$probe" "$floor"
  fi
}

echo "vbelt start-up: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg), Qt from $(dirname "$(ldd "$probe" | awk '/libQt6Core/ {print $3}')")"
for platform in $platforms; do
  case $platform in
    xcb) start_xvfb ;;
    *) unset DISPLAY ;;
  esac
  measure "$platform"
done

if [[ ${CALLGRIND:-0} == 1 ]]; then
  out=$build/bench/callgrind
  mkdir -p "$out"
  unset DISPLAY
  export QT_QPA_PLATFORM=offscreen
  echo
  echo "== callgrind, offscreen: instructions executed by the whole process (profiles in $out)"
  for name in probe floor; do
    exe=$build/bench/vbelt_startup_$name
    valgrind --tool=callgrind --callgrind-out-file="$out/$name.out" "$exe" >/dev/null 2>"$work/cg.$name" || {
      cat "$work/cg.$name" >&2
      exit 1
    }
    awk '/Collected :/ {print $NF}' "$work/cg.$name" >"$work/ir.$name"
  done
  awk -v p="$(cat "$work/ir.probe")" -v f="$(cat "$work/ir.floor")" 'BEGIN {
    printf "%-34s %12s %12s %10s\n", "", "program", "floor", "ratio"
    printf "%-34s %10.1f M %10.1f M %10.3f\n", "instructions", p / 1e6, f / 1e6, p / f
  }'
  echo "  e.g. callgrind_annotate --inclusive=yes $out/probe.out | head -60"
fi
