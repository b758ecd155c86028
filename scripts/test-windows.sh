#!/usr/bin/env bash
# Cross-builds the Windows program, 32-bit and 64-bit, with MinGW-w64 and
# tests each under Wine in a virtual X server: the portable unit tests, the
# Win32 module, the program's window and maze, its console output and its
# error box. The heavy tests run too: each program has its own limits. The
# 64-bit program is tested on every x86_64 host; the 32-bit one where the host
# runs 32-bit programs (scripts/runs-32bit.sh), and a host that cannot gets
# one line saying so.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh all
scripts/build-windows.sh
jobs=$(nproc)

# run_tests <build dir> <win32|win64>
run_tests() {
  tests/tools/with-xvfb.sh tests/windows/wine-session.sh "$2" bash -c "
    set -e
    # Each test case is a Wine process of its own; a Wine server hiccup on a
    # loaded machine (seen rarely: a lost client connection) gets one more try,
    # while a test that fails twice still fails the run.
    ctest --test-dir '$1' -L 'unit|heavy' --output-on-failure --timeout 600 -j '$jobs' --repeat until-pass:2
    ctest --test-dir '$1' -L wine --output-on-failure --timeout 600
  "
}

run_tests build-windows64 win64
if scripts/runs-32bit.sh; then
  run_tests build-windows win32
else
  echo "this host cannot run 32-bit programs: the 32-bit Windows tests are skipped; the 64-bit ones ran"
fi
