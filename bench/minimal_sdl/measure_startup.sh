#!/usr/bin/env bash
# Measures the program and the frame against the minimal SDL2 program that
# opens the same window, side by side under one private X server:
# - start-up: from launching the process to its first frame, seen two ways:
#   "shown" from outside (xwin waits for the window, then for a non-black
#   pixel) and "swap" when its first SDL_GL_SwapWindow returned (first_swap,
#   preloaded into every program alike);
# - idle CPU: user + system time over a window of idle seconds, all threads;
# - memory: VmRSS and VmHWM at the end of that window.
# The programs:
# - minimal: swaps empty frames, paced with SDL_Delay at 60 Hz;
# - minimal+texture: also draws an 800 × 600 texture through the same shaders
#   as the maze program, which tells the cost of software rasterisation apart;
# - empty_app: the program's start-up and loop with an application that
#   overrides nothing, so the frame and its native module alone. Its window
#   stays black, so it has no "shown" time: its start-up is compared by "swap";
# - carveLabyrinth: the program.
# Runs alternate between the programs; medians (and min–max) are printed.
#
# Usage: bench/minimal_sdl/measure_startup.sh [build dir=build] [runs=5] [idle seconds=10] [programs=all]
# programs: a comma-separated choice of minimal,minimal+texture,empty_app,carveLabyrinth
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${2:-5}
idle=${3:-10}
programs=${4:-minimal,minimal+texture,empty_app,carveLabyrinth}
if [ -z "${CARVE_MEASURE_INSIDE_XVFB:-}" ]; then
  export CARVE_MEASURE_INSIDE_XVFB=1
  exec "$root/tests/tools/with-xvfb.sh" "$0" "$build" "$runs" "$idle" "$programs"
fi

xwin=$build/tests/tools/xwin
shim=$build/bench/minimal_sdl/libfirst_swap.so
minimal=$build/bench/minimal_sdl/minimal_sdl
empty=$build/bin/empty_app
real=$build/bin/carveLabyrinth
IFS=, read -r -a chosen <<<"$programs"
needed=("$xwin" "$shim")
for name in "${chosen[@]}"; do
  case $name in
    minimal | minimal+texture) needed+=("$minimal") ;;
    empty_app) needed+=("$empty") ;;
    carveLabyrinth) needed+=("$real") ;;
    *) echo "measure_startup: unknown program $name" >&2; exit 1 ;;
  esac
done
for file in "${needed[@]}"; do
  [ -e "$file" ] || { echo "measure_startup: missing $file (build it first)" >&2; exit 1; }
done
ticks=$(getconf CLK_TCK)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
results=$work/results

now_ns() { date +%s%N; }

cpu_ticks() { # utime + stime of every thread of process $1
  awk '{ print $14 + $15 }' "/proc/$1/stat"
}

status_kib() { # field $2 (VmRSS, VmHWM) of process $1
  awk -v key="$2:" '$1 == key { print $2 }' "/proc/$1/status"
}

wait_for_file() { # file timeout_seconds
  local deadline=$((SECONDS + $2))
  until [ -s "$1" ]; do
    [ "$SECONDS" -lt "$deadline" ] || { echo "measure_startup: no first swap within $2 s" >&2; return 1; }
    sleep 0.01
  done
}

measure() { # name visible(0/1) command...
  local name=$1 visible=$2 start shown=- id pid before after rss hwm swap self
  shift 2
  local out=$work/out swapFile=$work/swap
  rm -f "$out" "$swapFile"
  start=$(now_ns)
  env LD_PRELOAD="$shim" FIRST_SWAP_FILE="$swapFile" MINIMAL_SDL_REPORT_FIRST_FRAME=1 "$@" >"$out" 2>/dev/null &
  pid=$!
  id=$("$xwin" wait carveLabyrinth 30)
  if [ "$visible" = 1 ]; then
    "$xwin" shown "$id" 30
    shown=$(now_ns)
  fi
  wait_for_file "$swapFile" 30
  # Let start-up work settle before watching the idle loop.
  sleep 2
  before=$(cpu_ticks "$pid")
  sleep "$idle"
  after=$(cpu_ticks "$pid")
  rss=$(status_kib "$pid" VmRSS)
  hwm=$(status_kib "$pid" VmHWM)
  "$xwin" close "$id"
  wait "$pid" || true
  swap=$(awk '$1 == "first-swap" { print $2 }' "$swapFile")
  self=$(awk '$1 == "first-frame" { print $2 }' "$out")
  awk -v name="$name" -v start="$start" -v shown="$shown" -v swap="$swap" -v self="${self:-}" \
      -v cpu=$((after - before)) -v ticks="$ticks" -v idle="$idle" -v rss="$rss" -v hwm="$hwm" '
    function since(t) { return t == "" || t == "-" ? "-" : sprintf("%.1f", (t - start) / 1e6) }
    BEGIN {
      printf "%s %s %s %s %.2f %.1f %.1f\n", name, since(shown), since(swap), since(self),
        100 * cpu / ticks / idle, rss / 1024, hwm / 1024 }' >>"$results"
}

load_before=$(cat /proc/loadavg)
for ((run = 1; run <= runs; run++)); do
  for name in "${chosen[@]}"; do
    case $name in
      minimal) measure minimal 1 "$minimal" ;;
      minimal+texture) measure minimal+texture 1 env MINIMAL_SDL_DRAW_TEXTURE=1 "$minimal" ;;
      empty_app) measure empty_app 0 "$empty" ;;
      carveLabyrinth) measure carveLabyrinth 1 "$real" ;;
    esac
  done
done
load_after=$(cat /proc/loadavg)

echo "runs: $runs, idle window: ${idle} s, display: Xvfb with Mesa software GL"
echo "load average before: $load_before"
echo "load average after:  $load_after"
echo "medians, [min-max]; shown/swap/self: ms from launch; '-': not seen that way"
awk -v programs="${chosen[*]}" '
  function sort(list, count,   i, j, t) {
    for (i = 1; i <= count; i++) for (j = i + 1; j <= count; j++)
      if (list[j] < list[i]) { t = list[i]; list[i] = list[j]; list[j] = t }
  }
  # Median of column c for program p, and its range; "-" when never measured.
  function stat(p, c,   k, count, list) {
    count = 0
    for (k = 1; k <= n[p]; k++) if (value[p, k, c] != "-") list[++count] = value[p, k, c] + 0
    if (count == 0) { med[p, c] = ""; return "-" }
    sort(list, count)
    med[p, c] = count % 2 ? list[(count + 1) / 2] : (list[count / 2] + list[count / 2 + 1]) / 2
    return sprintf("%.*f [%.*f-%.*f]", digits[c], med[p, c], digits[c], list[1], digits[c], list[count])
  }
  { n[$1]++; for (c = 2; c <= 7; c++) value[$1, n[$1], c] = $c }
  END {
    split("1 1 1 2 1 1", d, " "); for (c = 2; c <= 7; c++) digits[c] = d[c - 1]
    split("shown_ms swap_ms self_ms idle_CPU_% RSS_MiB HWM_MiB", head, " ")
    printf "%-15s", "program"; for (c = 2; c <= 7; c++) printf " %19s", head[c - 1]; printf "\n"
    count = split(programs, order, " ")
    for (o = 1; o <= count; o++) {
      p = order[o]; printf "%-15s", p
      for (c = 2; c <= 7; c++) printf " %19s", stat(p, c)
      printf "\n"
    }
    if (n["empty_app"] && n["minimal"]) {
      printf "\nempty_app against minimal:\n"
      printf "  start-up (first swap) ratio %.2f (target <= 1.2)\n", med["empty_app", 3] / med["minimal", 3]
      printf "  idle CPU %.2f%% vs %.2f%% (target: not above)\n", med["empty_app", 5], med["minimal", 5]
      printf "  RSS %+.1f MiB, HWM %+.1f MiB (target <= +8)\n",
        med["empty_app", 6] - med["minimal", 6], med["empty_app", 7] - med["minimal", 7]
    }
    if (n["carveLabyrinth"]) {
      split("minimal minimal+texture", bases, " ")
      for (b = 1; b <= 2; b++) {
        base = bases[b]
        if (!n[base]) continue
        printf "\ncarveLabyrinth against %s:\n", base
        printf "  start-up (shown) ratio %.2f, (first swap) ratio %.2f (target <= 1.2)\n",
          med["carveLabyrinth", 2] / med[base, 2], med["carveLabyrinth", 3] / med[base, 3]
        printf "  idle CPU %.2f%% vs %.2f%% (target: not above)\n", med["carveLabyrinth", 5], med[base, 5]
        printf "  RSS %+.1f MiB, HWM %+.1f MiB (target <= +8)\n",
          med["carveLabyrinth", 6] - med[base, 6], med["carveLabyrinth", 7] - med[base, 7]
      }
    }
  }' "$results"
echo
echo "per run (program shown swap self cpu rss hwm):"
cat "$results"
