#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
# the optimised build with all tests, the unit tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer, then the web page (unit
# tests under node, the page in headless Chromium), the Windows program under
# Wine, and last the packages.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh all
jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$jobs"
# The packages' tests (label packaging) wait until the packages are made, below.
ctest --test-dir build -LE packaging --output-on-failure --timeout 600 -j "$jobs"

# Sanitizer reports abort the test that raised them, so any report fails the run.
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCARVE_SANITIZE=ON
cmake --build build-sanitize -j "$jobs"
ctest --test-dir build-sanitize -L unit --output-on-failure --timeout 600 -j "$jobs"
unset ASAN_OPTIONS UBSAN_OPTIONS

scripts/test-web.sh
scripts/test-windows.sh

# The packages, made from the builds above and used as a user would: the
# Debian package installed, run and removed with dpkg; the tar.gz unpacked
# and run; each Windows zip unpacked into a fresh Wine prefix of its kind and
# run, also on a display scaled to 150 % (the 32-bit one where the host runs
# 32-bit programs).
scripts/package.sh all
# Their output is short, and a skipped one says there why it was skipped.
ctest --test-dir build -L packaging --output-on-failure --verbose
