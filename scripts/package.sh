#!/usr/bin/env bash
# Makes the packages, with CPack, into dist/:
#   linux     carvelabyrinth_<version>_amd64.deb and
#             carveLabyrinth-<version>-linux-x86_64.tar.gz, from the Release build in build/
#   windows   carveLabyrinth-<version>-win32.zip and carveLabyrinth-<version>-win64.zip
#             (program, module, README, LICENSE in one folder), from
#             build-windows/ and build-windows64/
#   web       carveLabyrinth-<version>-web.zip of the web page's folder build-web/bin
# Each build is brought up to date first (configured as scripts/test.sh does
# when it is missing); the web build is left as it is.
#
# Usage: scripts/package.sh [linux|windows|web|all]   (default: all; "all"
#        skips the web zip, with a note, when there is no build-web/bin)
set -euo pipefail
cd "$(dirname "$0")/.."

want=${1:-all}
out=$PWD/dist
version=$(sed -n 's/^project(carveLabyrinth VERSION \([0-9][0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "package.sh: no project version in CMakeLists.txt" >&2; exit 1; }
jobs=$(nproc)
mkdir -p "$out"

# cpack <build dir> <package files...>: packs in the build's own scratch
# folder and moves the packages to dist/.
pack() {
  local build=$1
  shift
  rm -rf "$build/packages"
  (cd "$build" && cpack -B "$PWD/packages" >cpack.log) || { cat "$build/cpack.log" >&2; return 1; }
  local file
  for file in "$@"; do
    mv -f "$build/packages/$file" "$out/"
    echo "package.sh: dist/$file"
  done
}

linux() {
  scripts/install-deps.sh linux
  [ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
  cmake --build build -j "$jobs"
  pack build "carvelabyrinth_${version}_amd64.deb" "carveLabyrinth-${version}-linux-x86_64.tar.gz"
}

windows() {
  scripts/install-deps.sh windows
  scripts/build-windows.sh
  pack build-windows "carveLabyrinth-${version}-win32.zip"
  pack build-windows64 "carveLabyrinth-${version}-win64.zip"
}

# --- the web page -----------------------------------------------------------
# The web build puts the page and everything it loads in build-web/bin, beside
# the test pages and the text demo; the zip holds the page's four files, the
# README and the licence in carveLabyrinth-<version>-web/, ready for any
# static web server.
web() {
  local name=carveLabyrinth-${version}-web
  if [ ! -d build-web/bin ]; then
    echo "package.sh: no build-web/bin, so no $name.zip"
    [ "$want" = all ]
    return
  fi
  local stage
  stage=$(mktemp -d)
  mkdir "$stage/$name"
  cp build-web/bin/carveLabyrinth.{html,js,wasm} build-web/bin/nativelayer.wasm README.md LICENSE "$stage/$name/"
  rm -f "$out/$name.zip"
  (cd "$stage" && zip -qrX "$out/$name.zip" "$name")
  rm -rf "$stage"
  echo "package.sh: dist/$name.zip"
}

case "$want" in
  linux) linux ;;
  windows) windows ;;
  web) web ;;
  all) linux; windows; web ;;
  *) echo "package.sh: unknown package set '$want'" >&2; exit 2 ;;
esac
