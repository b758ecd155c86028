#!/usr/bin/env bash
# The time from `dpkg -i` of the Debian package to the maze on screen, seen
# from outside by maze_watch in a private virtual X display with Mesa's
# software OpenGL: each run installs the package and then starts
# /usr/bin/carveLabyrinth in one process, whose maze_ms is the figure; the
# package is removed after each run. Prints every run and the median.
#
# Usage: bench/measure_deb_install.sh [package=dist/carvelabyrinth_<version>_amd64.deb] [build dir=build] [runs=5]
# Needs root, the package (scripts/package.sh linux) and the target maze_watch.
set -euo pipefail
cd "$(dirname "$0")/.."
version=$(sed -n 's/^project(carveLabyrinth VERSION \([0-9][0-9.]*\).*/\1/p' CMakeLists.txt)
deb=$(realpath "${1:-dist/carvelabyrinth_${version}_amd64.deb}")
build=${2:-build}
runs=${3:-5}
watch=$build/bench/minimal_gl_maze/maze_watch
[ -x "$watch" ] || { echo "measure_deb_install.sh: $watch is missing; build the target maze_watch" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || { echo "measure_deb_install.sh: dpkg -i needs root" >&2; exit 1; }
if dpkg-query -W -f='${db:Status-Status}' carvelabyrinth 2>/dev/null | grep -qx installed; then
  echo "measure_deb_install.sh: carvelabyrinth is installed; remove it first" >&2
  exit 1
fi

if [ -z "${MEASURE_DEB_INSIDE:-}" ]; then
  MEASURE_DEB_INSIDE=1 exec tests/tools/with-xvfb.sh "$0" "$deb" "$build" "$runs"
fi

trap 'dpkg -r carvelabyrinth >/dev/null 2>&1 || true' EXIT
times=()
for ((run = 1; run <= runs; run++)); do
  line=$("$watch" --idle 1 -- sh -c 'dpkg -i "$1" >/dev/null && exec /usr/bin/carveLabyrinth' sh "$deb")
  dpkg -r carvelabyrinth >/dev/null
  echo "run $run: $line"
  times+=("$(sed -n 's/.*maze_ms=\([0-9.]*\).*/\1/p' <<<"$line")")
done
median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR] = $1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}')
echo "dpkg -i to the maze on screen: median ${median} ms over $runs runs"
