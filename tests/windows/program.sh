#!/usr/bin/env bash
# The real Windows program under Wine: its window "carveLabyrinth" has an
# 800 x 600 client area and shows a perfect maze; after a resize the maze stays
# at the top-left over the clear colour; a close request ends it with status 0;
# it writes nothing on the way.
#   program.sh <carveLabyrinth.exe> <dir of the host's xwin and mazecheck>
# Needs DISPLAY, WINEPREFIX and WINE (tests/windows/wine-session.sh sets them).
set -euo pipefail
exe=$1
tools=$2
xwin=$tools/xwin
mazecheck=$tools/mazecheck
work=$(mktemp -d)
pid=
cleanup() {
  [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; [ ! -s "$work/output" ] || sed 's/^/  program: /' "$work/output"; exit 1; }

# Shows a perfect maze of mazeW x mazeH within a few seconds, or fails.
expect_maze() {
  local id=$1 width=$2 height=$3 result=""
  for _ in $(seq 1 40); do
    "$xwin" capture "$id" "$work/shot.ppm"
    if result=$("$mazecheck" "$work/shot.ppm" "$width" "$height" 2>&1); then
      echo "$result"
      return 0
    fi
    sleep 0.5
  done
  fail "no perfect $width x $height maze on screen: $result"
}

"$WINE" "$exe" >"$work/output" 2>&1 </dev/null &
pid=$!
id=$("$xwin" wait carveLabyrinth 120) || fail "no window titled carveLabyrinth"
size=$("$xwin" size "$id")
[ "$size" = "800 600" ] || fail "client area is $size, not 800 600"
expect_maze "$id" 800 600

"$xwin" resize "$id" 900 700
for _ in $(seq 1 40); do
  [ "$("$xwin" size "$id")" = "900 700" ] && break
  sleep 0.25
done
expect_maze "$id" 800 600

"$xwin" close "$id"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "exit status $status after the close request, not 0"
# Nothing on the normal road writes a diagnostic.
[ ! -s "$work/output" ] || fail "the program wrote output on its normal road"
echo "ok: window 800 600, perfect maze, maze kept at the top-left after a resize, status 0 after close"
