#!/usr/bin/env bash
# The whole program against a minimal SDL2 + OpenGL program that shows the same
# 800 × 600 maze, both watched from outside in one virtual X display with
# Mesa's software OpenGL, in alternating runs. Prints the medians and the
# limits: first maze frame at most 1.2 × the minimal program's, idle CPU at
# most the minimal program's (paced at 60 Hz), resident memory at most the
# minimal program's plus 8 MiB.
#
# Usage: bench/measure_maze.sh [build dir=build] [runs=5] [idle seconds=5]
# Needs the targets carveLabyrinth nativelayer minimal_gl_maze maze_watch built;
# keeps each run's figures in <build dir>/measure_maze.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-5}
idle=${3:-5}

program=$build/bin/carveLabyrinth
minimal=$build/bench/minimal_gl_maze/minimal_gl_maze
watch=$build/bench/minimal_gl_maze/maze_watch
for file in "$program" "$minimal" "$watch"; do
  [ -x "$file" ] || { echo "measure_maze.sh: $file is missing; build the targets carveLabyrinth nativelayer minimal_gl_maze maze_watch" >&2; exit 1; }
done

if [ -z "${MEASURE_MAZE_INSIDE:-}" ]; then
  MEASURE_MAZE_INSIDE=1 exec tests/tools/with-xvfb.sh "$0" "$build" "$runs" "$idle"
fi

results=$build/measure_maze.txt
: >"$results"
for ((run = 1; run <= runs; run++)); do
  for who in program minimal; do
    command=$program
    [ "$who" = minimal ] && command=$minimal
    line=$("$watch" --idle "$idle" -- "$command" 2>/dev/null)
    echo "$who $line" >>"$results"
    echo "run $run $who: $line" >&2
  done
done

# median <who> <field>
median() {
  grep "^$1 " "$results" | tr ' ' '\n' | sed -n "s/^$2=//p" | sort -g |
    awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

printf '\n%-28s %14s %14s %10s  %s\n' "median of $runs runs" carveLabyrinth minimal_gl_maze ratio limit
row() {
  local label=$1 field=$2 limit=$3
  local a b
  a=$(median program "$field")
  b=$(median minimal "$field")
  awk -v l="$label" -v a="$a" -v b="$b" -v lim="$limit" \
    'BEGIN { printf "%-28s %14s %14s %10.2f  %s\n", l, a, b, (b != 0 ? a / b : 0), lim }'
}
row "window mapped (ms)" window_ms "-"
row "first maze frame (ms)" maze_ms "ratio <= 1.2"
row "idle CPU (%)" idle_cpu_pct "program <= minimal"
row "idle wake-ups (/s)" idle_wakeups_per_s "-"
row "resident memory (KiB)" rss_kib "program <= minimal + 8192"
row "peak resident memory (KiB)" hwm_kib "-"
awk -v a="$(median program rss_kib)" -v b="$(median minimal rss_kib)" \
  'BEGIN { printf "%-28s %14d KiB\n", "resident memory difference", a - b }'
