#!/usr/bin/env bash
# The real Windows program under Wine while its maze stands still: it draws
# only when its window needs it, and costs nothing in between.
# - Idle: after the first maze frame, the program's process uses at most 1 %
#   of a core over a few seconds with no input. The Wine server's share is
#   shown but not counted: Wine's own device service (its HID bus) polls a
#   thousand times a second in every session, with or without this program,
#   and keeps the server busy for it; a program that asked the server for
#   anything would wake to do so and show in its own share.
# - Covered by another window and uncovered, it shows the maze again, pixel
#   for pixel: the pixels the cover took are drawn anew.
# - Minimised, it costs nothing either; restored, it shows the maze again.
#   still-picture.sh <carveLabyrinth.exe> <dir of the host's xwin and mazecheck>
# Needs DISPLAY, WINEPREFIX and WINE (tests/windows/wine-session.sh sets them).
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=program-session.sh
. "$(dirname "$0")/program-session.sh"
idle_seconds=4
limit_percent=1

maze_800x600() { "$mazecheck" "$1" 800 600; }
shows_maze() {
  "$xwin" capture "$id" "$work/shot.ppm" && maze_800x600 "$work/shot.ppm" >/dev/null 2>&1
}

# Shows the perfect 800 x 600 maze within 10 s, or fails.
expect_maze() {
  capture_until 10 "$work/shot.ppm" maze_800x600 || fail "$1: no perfect 800 x 600 maze on screen: $last"
}

ticks() {  # user + system clock ticks of a process, all its threads
  awk '{print $14 + $15}' "/proc/$1/stat"
}

# The Wine server of this session: others may run beside it.
session_server() {
  local each
  for each in $(pgrep -x 'wineserver|wineserver32|wineserver64' || true); do
    if tr '\0' '\n' <"/proc/$each/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX"; then
      echo "$each"
      return 0
    fi
  done
  return 1
}

# expect_idle <what>: the program uses at most limit_percent of a core over
# idle_seconds; the Wine server's share is shown beside it.
expect_idle() {
  local hz program_before server_before program_used server_used
  hz=$(getconf CLK_TCK)
  program_before=$(ticks "$program")
  server_before=$(ticks "$server")
  sleep "$idle_seconds"
  program_used=$(($(ticks "$program") - program_before))
  server_used=$(($(ticks "$server") - server_before))
  # In hundredths of a percent of one core, so a fraction of a tick counts.
  local program_share=$((program_used * 10000 / (hz * idle_seconds)))
  local server_share=$((server_used * 10000 / (hz * idle_seconds)))
  local figures
  figures=$(printf 'program %d.%02d %%, wineserver %d.%02d %% of a core over %d s' \
    $((program_share / 100)) $((program_share % 100)) $((server_share / 100)) $((server_share % 100)) "$idle_seconds")
  [ "$program_share" -le $((limit_percent * 100)) ] ||
    fail "$1 costs more than $limit_percent % of a core: $figures"
  echo "$1: $figures"
}

"$WINE" "$exe" >"$work/output" 2>&1 </dev/null &
pid=$!
id=$("$xwin" wait carveLabyrinth 120) || fail "no window titled carveLabyrinth"
expect_maze "first frame"

# The process that runs the program, found through its window.
program=$("$xwin" pid "$id") || fail "the window names no process"
case "$(cat "/proc/$program/comm" 2>/dev/null)" in
  carveLabyrinth*) ;;
  *) fail "the window's process $program does not run carveLabyrinth.exe" ;;
esac
server=$(session_server) || fail "no Wine server for this session"
expect_idle "the still maze"

# A cover takes the window's pixels; the X server keeps no copy of them.
"$xwin" cover "$id" 2 &
cover=$!
covered=no
for _ in $(seq 1 40); do
  if ! shows_maze; then covered=yes; break; fi
  sleep 0.05
done
wait "$cover" || fail "could not cover the window"
[ "$covered" = yes ] || fail "the maze still showed under the cover"
expect_maze "uncovered"

"$xwin" iconify "$id" || fail "the window was not minimised"
expect_idle "minimised"
"$xwin" restore "$id" || fail "the window was not restored"
expect_maze "restored"

"$xwin" close "$id"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "exit status $status after the close request, not 0"
echo "ok: still maze idle, maze drawn again once uncovered and once restored, minimised idle, status 0"
