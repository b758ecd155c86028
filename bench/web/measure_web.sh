#!/usr/bin/env bash
# The program's web page against a minimal WebGL page that shows the same
# 800 × 600 maze, both loaded by Chromium (headless, SwiftShader WebGL) from a
# server on 127.0.0.1, in alternating runs, each in a fresh browser context
# with the cache off. Prints min / median / max per page and the ratios of the
# medians: the first maze frame (navigation start to the page's
# 'first-frame' performance mark) at most 1.25 × the minimal page's, the
# bytes loaded (document and every resource body) at most 4 × the minimal
# page's. Then the program's carve (800 × 600 ImageExtended plus
# carveLabyrinthIter) timed in Chromium, in node and on the desktop.
#
# Usage: bench/web/measure_web.sh [program page=bin/carveLabyrinth.html] [runs=10] [carve runs=50]
#   The page is a path inside the web build directory, which is what the
#   server serves. Environment:
#     BUILD_WEB    the web build directory (default build-web)
#     BUILD        the desktop build directory for the desktop carve figures
#                  (default build; skipped when bench/carve_timer is not built)
#     FRESH_BROWSER=1  start a new browser for every load instead of a new
#                  context in one browser (whose GPU process then stays warm)
#
# Before the first run:
#   emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release && cmake --build build-web -j2
#   npm ci --prefix tests/web        # puppeteer-core, drives /usr/bin/chromium
# and for the desktop carve figures a Release build in build/ with the targets
# carve_timer and maze_bench.
#
# Keeps each run's figures in $BUILD_WEB/measure_web.txt. The page's load is
# a few hundred milliseconds of mostly browser work, so other load on the
# machine moves single runs by 2x either way: the minimal page against a copy
# of itself came out between 0.8 and 1.0 in 10 runs on a busy machine, 1.00
# in 20. Use 20 runs or more when the 1.25 limit is close.
#
# The same run against a copy of the minimal page, to see the noise:
#   cp build-web/bench/web/minimal_webgl_maze.html build-web/bench/web/minimal_copy.html
#   bench/web/measure_web.sh bench/web/minimal_copy.html 20
set -euo pipefail
cd "$(dirname "$0")/../.."
program=${1:-bin/carveLabyrinth.html}
runs=${2:-10}
carve_runs=${3:-50}
build_web=${BUILD_WEB:-build-web}
build=${BUILD:-build}

if [ ! -d tests/web/node_modules/puppeteer-core ]; then
  echo "measure_web.sh: puppeteer-core is missing; run: npm ci --prefix tests/web" >&2
  exit 1
fi

extra=()
[ -n "${FRESH_BROWSER:-}" ] && extra+=(--fresh-browser)
NODE_PATH=$PWD/tests/web/node_modules node bench/web/measure_web.cjs \
  --root "$build_web" --program "$program" --runs "$runs" --carve-runs "$carve_runs" \
  --results "$build_web/measure_web.txt" "${extra[@]}"

if [ -x "$build/bench/carve_timer" ]; then
  "$build/bench/carve_timer" "$carve_runs"
else
  echo "carve_timer: $build/bench/carve_timer is not built; no desktop figure" >&2
fi
if [ -x "$build/bench/maze_bench" ]; then
  "$build/bench/maze_bench" --benchmark_filter='BM_CarveIter/800/600' 2>/dev/null | grep BM_CarveIter || true
fi
