#!/usr/bin/env bash
# The real Windows program under Wine: its window "carveLabyrinth" has an
# 800 x 600 client area scaled by the display's DPI / 96 (1200 x 900 at 144)
# and shows a perfect maze of that size, one texel per pixel; after a resize
# the maze stays at the top-left over the clear colour; a close request ends
# it with status 0; it writes nothing on the way.
#   program.sh <carveLabyrinth.exe> <dir of the host's xwin and mazecheck>
# Needs DISPLAY, WINEPREFIX and WINE (tests/windows/wine-session.sh sets them);
# the prefix's DPI is taken as CARVE_TEST_DPI (tests/windows/at-dpi.sh), else 96.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=program-session.sh
. "$(dirname "$0")/program-session.sh"
dpi=${CARVE_TEST_DPI:-96}
scaled() { echo $(($1 * dpi / 96)); }
width=$(scaled 800) height=$(scaled 600)

# The window shows a perfect maze of width x height within 20 s, or fails.
scaled_maze() { "$mazecheck" "$1" "$width" "$height"; }
expect_maze() {
  capture_until 20 "$work/shot.ppm" scaled_maze || fail "no perfect $width x $height maze on screen: $last"
  echo "$last"
}

"$WINE" "$exe" >"$work/output" 2>&1 </dev/null &
pid=$!
id=$("$xwin" wait carveLabyrinth 120) || fail "no window titled carveLabyrinth"
size=$("$xwin" size "$id")
[ "$size" = "$width $height" ] || fail "client area is $size, not $width $height at $dpi DPI"
expect_maze

resized="$(scaled 900) $(scaled 700)"
# shellcheck disable=SC2086 # the width and the height, two arguments
"$xwin" resize "$id" $resized
for _ in $(seq 1 40); do
  [ "$("$xwin" size "$id")" = "$resized" ] && break
  sleep 0.25
done
expect_maze

"$xwin" close "$id"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "exit status $status after the close request, not 0"
# Nothing on the normal road writes a diagnostic.
[ ! -s "$work/output" ] || fail "the program wrote output on its normal road"
echo "ok: at $dpi DPI window $width $height, perfect maze, maze kept at the top-left after a resize, status 0 after close"
