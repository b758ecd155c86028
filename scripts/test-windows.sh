#!/usr/bin/env bash
# Cross-builds the Windows program (a 32-bit GUI executable and its native
# module) with MinGW-w64 and tests it under Wine in a virtual X server: the
# portable unit tests, the Win32 module, the program's window and maze, its
# console output and its error box. The heavy tests run too: a 32-bit program
# has its own limits.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh all
scripts/build-windows.sh
jobs=$(nproc)
build=build-windows

tests/tools/with-xvfb.sh tests/windows/wine-session.sh bash -c "
  set -e
  # Each test case is a Wine process of its own; a Wine server hiccup on a
  # loaded machine (seen rarely: a lost client connection) gets one more try,
  # while a test that fails twice still fails the run.
  ctest --test-dir '$build' -L 'unit|heavy' --output-on-failure --timeout 600 -j '$jobs' --repeat until-pass:2
  ctest --test-dir '$build' -L wine --output-on-failure --timeout 600
"
