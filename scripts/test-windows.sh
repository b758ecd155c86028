#!/usr/bin/env bash
# Cross-builds the Windows program (a 32-bit GUI executable and its native
# module) with MinGW-w64 and tests it under Wine in a virtual X server: the
# portable unit tests, the Win32 module, the program's window and maze, its
# console output and its error box. The heavy tests run too: a 32-bit program
# has its own limits.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh all
jobs=$(nproc)
build=build-windows
host=build-windows-host

# The host's own tools: the window tests look at the X server with xwin and
# mazecheck, and maze_icon draws the program's icon for the cross build.
cmake -S . -B "$host" -DCMAKE_BUILD_TYPE=Release -DCARVE_BUILD_BENCH=OFF
cmake --build "$host" -j "$jobs" --target xwin mazecheck maze_icon

cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake -DCMAKE_BUILD_TYPE=Release \
  -DCARVE_HOST_TOOLS_DIR="$PWD/$host/tests/tools" -DCARVE_HOST_MAZE_ICON="$PWD/$host/tools/maze_icon"
cmake --build "$build" -j "$jobs"

tests/tools/with-xvfb.sh tests/windows/wine-session.sh bash -c "
  set -e
  # Each test case is a Wine process of its own; a Wine server hiccup on a
  # loaded machine (seen rarely: a lost client connection) gets one more try,
  # while a test that fails twice still fails the run.
  ctest --test-dir '$build' -L 'unit|heavy' --output-on-failure --timeout 600 -j '$jobs' --repeat until-pass:2
  ctest --test-dir '$build' -L wine --output-on-failure --timeout 600
"
