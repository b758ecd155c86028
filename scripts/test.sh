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
ctest --test-dir build --output-on-failure --timeout 600 -j "$jobs"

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
version=$(sed -n 's/^project(carveLabyrinth VERSION \([0-9][0-9.]*\).*/\1/p' CMakeLists.txt)
tests/tools/with-xvfb.sh tests/packaging/deb-package.sh "dist/carvelabyrinth_${version}_amd64.deb" build/tests/tools "$version"
tests/tools/with-xvfb.sh tests/packaging/linux-archive.sh "dist/carveLabyrinth-${version}-linux-x86_64.tar.gz" build/tests/tools
tests/tools/with-xvfb.sh tests/windows/wine-session.sh win64 \
  tests/packaging/windows-zip.sh "dist/carveLabyrinth-${version}-win64.zip" build-windows-host/tests/tools
if scripts/runs-32bit.sh; then
  tests/tools/with-xvfb.sh tests/windows/wine-session.sh win32 \
    tests/packaging/windows-zip.sh "dist/carveLabyrinth-${version}-win32.zip" build-windows-host/tests/tools
else
  echo "this host cannot run 32-bit programs: the 32-bit Windows zip's test is skipped; the 64-bit one ran"
fi
