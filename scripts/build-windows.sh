#!/usr/bin/env bash
# Cross-builds the Windows program in build-windows, with the host tools it
# needs from build-windows-host: maze_icon draws the program's icon, and the
# Windows tests look at the X server with xwin and mazecheck.
# Usage: scripts/build-windows.sh   (run by scripts/test-windows.sh and scripts/package.sh)
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
build=build-windows
host=build-windows-host

cmake -S . -B "$host" -DCMAKE_BUILD_TYPE=Release -DCARVE_BUILD_BENCH=OFF
cmake --build "$host" -j "$jobs" --target xwin mazecheck maze_icon

cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake -DCMAKE_BUILD_TYPE=Release \
  -DCARVE_HOST_TOOLS_DIR="$PWD/$host/tests/tools" -DCARVE_HOST_MAZE_ICON="$PWD/$host/tools/maze_icon"
cmake --build "$build" -j "$jobs"
