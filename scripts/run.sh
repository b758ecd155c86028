#!/usr/bin/env bash
# Installs what is missing, builds the program and runs it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh linux
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(nproc)"

if [ -x build/bin/carveLabyrinth ]; then
  exec build/bin/carveLabyrinth
fi
# Until the window exists, show what the maze library carves.
exec build/bin/maze_demo
