#!/usr/bin/env bash
# The time to the first maze frame on the screen of a Wayland session (weston
# in a private Xvfb, with Xwayland, as tests/tools/with-weston.sh sets it up),
# with the program on Wayland, as it chooses by itself, and on Xwayland
# (SDL_VIDEODRIVER=x11), in alternating runs, each watched through weston's
# screenshots by wayland_maze_watch. At output scale 2 only Wayland is measured: Xwayland's
# window is scaled by the compositor and never shows a perfect maze.
#
# Usage: bench/measure_wayland.sh [build dir=build] [runs=5] [scale=1]
# Needs the targets carveLabyrinth nativelayer wayland_maze_watch built;
# keeps each run's figures in <build dir>/measure_wayland.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-5}
scale=${3:-1}

program=$build/bin/carveLabyrinth
watch=$build/bench/wayland/wayland_maze_watch
for file in "$program" "$watch"; do
  [ -x "$file" ] || { echo "measure_wayland.sh: $file is missing; build the targets carveLabyrinth nativelayer wayland_maze_watch" >&2; exit 1; }
done

if [ -z "${MEASURE_WAYLAND_INSIDE:-}" ]; then
  MEASURE_WAYLAND_INSIDE=1 exec tests/tools/with-weston.sh "$scale" -- "$0" "$build" "$runs" "$scale"
fi

kinds=(wayland)
[ "$scale" = 1 ] && kinds+=(xwayland)
# weston starts Xwayland at its first X client: not in the first run's figure.
[ "$scale" = 1 ] && xdpyinfo >/dev/null
results=$build/measure_wayland.txt
: >"$results"
for ((run = 1; run <= runs; run++)); do
  for kind in "${kinds[@]}"; do
    # Wayland as the program chooses it itself, its probes included.
    choice=()
    [ "$kind" = xwayland ] && choice=(SDL_VIDEODRIVER=x11)
    line=$("$watch" $((800 * scale)) $((600 * scale)) -- env "${choice[@]}" "$program" 2>"$build/measure_wayland.err") ||
      { echo "run $run $kind failed:" >&2; grep -v '^no audio device' "$build/measure_wayland.err" >&2; exit 1; }
    echo "$kind $line" >>"$results"
    echo "run $run $kind: $line" >&2
  done
done

printf '\nfirst maze frame on the screen at scale %s, %s runs (ms): median [min, max]\n' "$scale" "$runs"
for kind in "${kinds[@]}"; do
  grep "^$kind " "$results" | sed -n 's/.*maze_ms=\([0-9]*\).*/\1/p' | sort -n |
    awk -v k="$kind" '{ v[NR] = $1 } END {
      m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      printf "%-10s %8s  [%s, %s]\n", k, m, v[1], v[NR] }'
done
