#!/usr/bin/env bash
# Installs what is missing, builds the program and runs it.
#
# Usage: scripts/run.sh [screenshot.png]
#
# With a display the maze window opens there until you close it. With no
# display (DISPLAY unset) the program runs in a private virtual X display
# instead: the script waits for the maze, saves a screenshot of the window
# (default build/screenshot.png), closes the window and exits 0.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = --in-virtual-display ]; then
  # Second half of the headless run, inside the virtual display.
  shot=$2
  log=build/run-headless.log
  build/bin/carveLabyrinth >"$log" 2>&1 &
  pid=$!
  trap 'kill "$pid" 2>/dev/null || true' EXIT
  window=$(build/tests/tools/xwin wait carveLabyrinth 30)
  echo "The window is up; waiting for the maze to be drawn."
  ppm=$(mktemp --suffix=.ppm)
  deadline=$((SECONDS + 30))
  until build/tests/tools/xwin capture "$window" "$ppm" &&
        check=$(build/tests/tools/mazecheck "$ppm" 800 600); do
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "run.sh: the window did not show the maze within 30 s; program output in $log" >&2
      exit 1
    fi
    sleep 0.2
  done
  echo "Seen on screen: $check"
  mkdir -p "$(dirname "$shot")"
  convert "$ppm" "$shot"
  rm -f "$ppm"
  build/tests/tools/xwin close "$window"
  status=0
  wait "$pid" || status=$?
  trap - EXIT
  echo "Screenshot saved to $(realpath "$shot")"
  echo "Closed the window; the program ended with status $status."
  exit "$status"
fi

shot=${1:-build/screenshot.png}

scripts/install-deps.sh linux
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
targets=(carveLabyrinth nativelayer)
[ -n "${DISPLAY:-}" ] || targets+=(xwin mazecheck)
cmake --build build -j "$(nproc)" --target "${targets[@]}"

if [ -n "${DISPLAY:-}" ]; then
  exec build/bin/carveLabyrinth
fi
echo "No display (DISPLAY is unset): running the program in a virtual X display to take a screenshot."
exec tests/tools/with-xvfb.sh scripts/run.sh --in-virtual-display "$shot"
