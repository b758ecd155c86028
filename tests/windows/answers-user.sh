#!/usr/bin/env bash
# The real Windows program under Wine answers its user, keys typed into its
# window through the X server:
# - Space carves a new perfect 800 x 600 maze, unlike the first;
# - P draws the way through over it, P again gives the maze back exactly;
# - Ctrl+S writes one PNG into the Wine user's Pictures folder, pixel for
#   pixel the maze on screen, and says "Saved <its Windows path>";
# - F11 makes the client area cover the screen, where Space carves a perfect
#   maze the screen's size; F11 again gives back the 800 x 600 window with
#   the top-left of that maze; Alt+Enter and Escape do the same;
# - Ctrl+Q ends the program with status 0.
#   answers-user.sh <carveLabyrinth.exe> <dir of the host's xwin and mazecheck>
# Needs DISPLAY, WINEPREFIX and WINE (tests/windows/wine-session.sh sets them).
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=program-session.sh
. "$(dirname "$0")/program-session.sh"

# expect_frame <file> <check...>: the window shows what the check wants within
# 20 s, captured into <file>: a frame after a key takes a moment under Wine.
expect_frame() { capture_until 20 "$@" || fail "gave up waiting: $last"; }

# The client area reaches the size asked for within a few seconds.
expect_size() {
  local size=""
  for _ in $(seq 1 80); do
    size=$("$xwin" size "$id") && [ "$size" = "$1 $2" ] && return 0
    sleep 0.25
  done
  fail "$3: the client area is $size, not $1 $2"
}

press() { "$xwin" key "$id" "$1" || fail "could not press $1"; }

is_maze() { "$mazecheck" "$1" "$2" "$3"; }
maze_800x600() { is_maze "$1" 800 600; }
new_maze() { maze_800x600 "$1" && ! "$mazecheck" --compare "$work/first.ppm" "$1" 800 600 >/dev/null; }
with_path() { "$mazecheck" --path "$1" 800 600; }
same_as_second() { "$mazecheck" --compare "$work/second.ppm" "$1" 800 600; }

read -r screen_w screen_h < <(xdpyinfo | sed -n 's/^ *dimensions: *\([0-9]*\)x\([0-9]*\) pixels.*/\1 \2/p' | head -n 1)
[ -n "${screen_h:-}" ] || fail "no screen size from xdpyinfo"
# A new maze the screen's size: the one before it, shown whole again in full
# screen, is a perfect maze of that size too.
new_screen_maze() {
  is_maze "$1" "$screen_w" "$screen_h" &&
    { [ ! -f "$work/previous.ppm" ] || ! "$mazecheck" --compare "$work/previous.ppm" "$1" "$screen_w" "$screen_h" >/dev/null; }
}
# Back in the window: the top-left of the screen-sized maze, cropped, not carved anew.
screen_maze_cropped() { "$mazecheck" --compare "$work/screen.ppm" "$1" 800 600; }

# The Wine user's Pictures folder, as the prefix has it: tests/windows/wine-session.sh
# gives the session a home of its own, whose Pictures folder Wine links it to.
pictures=$(find "$WINEPREFIX/drive_c/users" -mindepth 2 -maxdepth 2 -name Pictures ! -path '*/Public/*' | head -n 1)
[ -n "$pictures" ] || fail "no Pictures folder under $WINEPREFIX/drive_c/users"
pictures=$(realpath "$pictures")
case "$pictures" in
  "$(realpath "$(dirname "$WINEPREFIX")")"/*) ;;
  *) fail "the Wine user's Pictures folder is $pictures, outside this session: a test must not write there" ;;
esac
[ -z "$(ls -A "$pictures")" ] || fail "the Pictures folder is not empty at the start: $(ls -A "$pictures")"

"$WINE" "$exe" >"$work/output" 2>&1 </dev/null &
pid=$!
id=$("$xwin" wait carveLabyrinth 120) || fail "no window titled carveLabyrinth"
expect_size 800 600 "at the start"
expect_frame "$work/first.ppm" maze_800x600
echo "first: $last"

press space
expect_frame "$work/second.ppm" new_maze
echo "Space: $last"

press p
expect_frame "$work/path.ppm" with_path
echo "P: $last"
press p
expect_frame "$work/restored.ppm" same_as_second
echo "P again: $last"

press Control_L+s
deadline=$((SECONDS + 20))
until grep -q '^Saved ' "$work/output"; do
  [ "$SECONDS" -lt "$deadline" ] || fail "nothing said it was saved"
  sleep 0.1
done
mapfile -t saved < <(find "$pictures" -mindepth 1)
[ "${#saved[@]}" -eq 1 ] || fail "the Pictures folder holds ${#saved[@]} entries, not one: ${saved[*]}"
name=$(basename "${saved[0]}")
[[ "$name" =~ ^carveLabyrinth-[0-9]{8}-[0-9]{6}\.png$ ]] || fail "saved as $name"
# The C run-time ends its lines with CR LF.
said=$(tr -d '\r' <"$work/output")
[[ "$said" == "Saved "[A-Za-z]":\\"*"\\Pictures\\$name" ]] || fail "said: $said"
[ "$(realpath "$("$WINE" winepath -u "${said#Saved }" 2>/dev/null | tr -d '\r')")" = "${saved[0]}" ] ||
  fail "\"${said#Saved }\" is not the file written, ${saved[0]}"
convert "${saved[0]}" "$work/saved.ppm" || fail "the saved file is no picture"
"$mazecheck" --compare "$work/restored.ppm" "$work/saved.ppm" 800 600 >/dev/null ||
  fail "the saved picture is not the maze on screen"
[ "$(head -n 2 "$work/saved.ppm" | tail -n 1)" = "800 600" ] || fail "the saved picture is not 800 x 600"
echo "Ctrl+S: $name in the Pictures folder is the maze on screen; said \"$said\""

# full_screen <key that enters> <key that leaves>
full_screen() {
  press "$1"
  expect_size "$screen_w" "$screen_h" "$1"
  [ ! -f "$work/screen.ppm" ] || mv "$work/screen.ppm" "$work/previous.ppm"
  press space
  expect_frame "$work/screen.ppm" new_screen_maze
  echo "$1, then Space: $last"
  press "$2"
  expect_size 800 600 "$2"
  expect_frame "$work/back.ppm" screen_maze_cropped
  echo "$2: 800 x 600 again, $last"
}
full_screen F11 F11
full_screen Alt_L+Return Escape

press Control_L+q
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "exit status $status after Ctrl+Q, not 0"
[ "$(tr -d '\r' <"$work/output")" = "$said" ] || fail "the program wrote more than the saved line"
echo "ok: Space, P, Ctrl+S, F11, Alt+Enter and Escape answered; status 0 after Ctrl+Q"
