#!/usr/bin/env bash
# Measures carveLabyrinth against the minimal SDL2 program that opens the same
# window, side by side under one private X server:
# - start-up: from launching the process to the first frame on screen, seen
#   from outside (xwin waits for the window, then for a non-black pixel);
# - idle CPU: user + system time over a window of idle seconds, all threads;
# - memory: VmRSS and VmHWM at the end of that window.
# "minimal" swaps empty frames; "minimal+texture" also draws an 800 × 600
# texture through the same shaders as the maze program, which tells the cost
# of software rasterisation apart from that of the framework and its module.
# Runs alternate between the programs; medians are printed.
#
# Usage: bench/minimal_sdl/measure_startup.sh [build dir=build] [runs=5] [idle seconds=10]
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${2:-5}
idle=${3:-10}
if [ -z "${CARVE_MEASURE_INSIDE_XVFB:-}" ]; then
  export CARVE_MEASURE_INSIDE_XVFB=1
  exec "$root/tests/tools/with-xvfb.sh" "$0" "$build" "$runs" "$idle"
fi

xwin=$build/tests/tools/xwin
minimal=$build/bench/minimal_sdl/minimal_sdl
real=$build/bin/carveLabyrinth
for file in "$xwin" "$minimal" "$real"; do
  [ -x "$file" ] || { echo "measure_startup: missing $file (build it first)" >&2; exit 1; }
done
ticks=$(getconf CLK_TCK)
results=$(mktemp)
trap 'rm -f "$results"' EXIT

now_ns() { date +%s%N; }

cpu_ticks() { # utime + stime of every thread of process $1
  awk '{ print $14 + $15 }' "/proc/$1/stat"
}

status_kib() { # field $2 (VmRSS, VmHWM) of process $1
  awk -v key="$2:" '$1 == key { print $2 }' "/proc/$1/status"
}

measure() { # name command...
  local name=$1 start shown id pid self before after rss hwm
  shift
  local out
  out=$(mktemp)
  start=$(now_ns)
  env MINIMAL_SDL_REPORT_FIRST_FRAME=1 "$@" >"$out" 2>/dev/null &
  pid=$!
  id=$("$xwin" wait carveLabyrinth 30)
  "$xwin" shown "$id" 30
  shown=$(now_ns)
  # Let start-up work settle before watching the idle loop.
  sleep 2
  before=$(cpu_ticks "$pid")
  sleep "$idle"
  after=$(cpu_ticks "$pid")
  rss=$(status_kib "$pid" VmRSS)
  hwm=$(status_kib "$pid" VmHWM)
  "$xwin" close "$id"
  wait "$pid" || true
  self=$(awk '$1 == "first-frame" { print $2 }' "$out")
  rm -f "$out"
  awk -v name="$name" -v start="$start" -v shown="$shown" -v self="${self:-}" \
      -v cpu=$((after - before)) -v ticks="$ticks" -v idle="$idle" -v rss="$rss" -v hwm="$hwm" 'BEGIN {
    printf "%s %.1f %s %.2f %.1f %.1f\n", name, (shown - start) / 1e6,
      (self == "" ? "-" : sprintf("%.1f", (self - start) / 1e6)),
      100 * cpu / ticks / idle, rss / 1024, hwm / 1024 }' >>"$results"
}

for ((run = 1; run <= runs; run++)); do
  measure minimal "$minimal"
  measure minimal+texture env MINIMAL_SDL_DRAW_TEXTURE=1 "$minimal"
  measure carveLabyrinth "$real"
done

echo "runs: $runs, idle window: ${idle} s, display: Xvfb with Mesa software GL"
awk '
  function median(list, count,   i, j, t) {
    for (i = 1; i <= count; i++) for (j = i + 1; j <= count; j++)
      if (list[j] < list[i]) { t = list[i]; list[i] = list[j]; list[j] = t }
    return count % 2 ? list[(count + 1) / 2] : (list[count / 2] + list[count / 2 + 1]) / 2
  }
  { n[$1]++; k = n[$1]; startup[$1, k] = $2; self[$1, k] = $3; cpu[$1, k] = $4; rss[$1, k] = $5; hwm[$1, k] = $6 }
  END {
    printf "%-15s %12s %12s %10s %10s %10s\n", "program", "startup ms", "self ms", "idle CPU %", "RSS MiB", "HWM MiB"
    split("minimal minimal+texture carveLabyrinth", order, " ")
    for (o = 1; o <= 3; o++) {
      name = order[o]
      for (k = 1; k <= n[name]; k++) { a[k] = startup[name, k]; b[k] = cpu[name, k]; c[k] = rss[name, k]; d[k] = hwm[name, k]; e[k] = self[name, k] }
      m[name, "startup"] = median(a, n[name]); m[name, "cpu"] = median(b, n[name])
      m[name, "rss"] = median(c, n[name]); m[name, "hwm"] = median(d, n[name])
      selfText = e[1] == "-" ? "-" : sprintf("%.1f", median(e, n[name]))
      printf "%-15s %12.1f %12s %10.2f %10.1f %10.1f\n", name, m[name, "startup"], selfText, m[name, "cpu"], m[name, "rss"], m[name, "hwm"]
    }
    for (o = 1; o <= 2; o++) {
      base = order[o]
      printf "\nagainst %s:\n", base
      printf "  startup ratio %.2f (target <= 1.2)\n", m["carveLabyrinth", "startup"] / m[base, "startup"]
      printf "  idle CPU %.2f%% vs %.2f%% (target: not above)\n", m["carveLabyrinth", "cpu"], m[base, "cpu"]
      printf "  RSS %+.1f MiB, HWM %+.1f MiB (target <= +8)\n",
        m["carveLabyrinth", "rss"] - m[base, "rss"], m["carveLabyrinth", "hwm"] - m[base, "hwm"]
    }
  }' "$results"
echo
echo "per run:"
cat "$results"
