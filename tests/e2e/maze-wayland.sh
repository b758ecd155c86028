#!/usr/bin/env bash
# The real program in a Wayland session, judged by the compositor's own
# screenshot. Runs inside tests/tools/with-weston.sh (native, undecorated,
# x11-fallback; unsuitable with --headless or --fullscreen-shell) or
# with-xvfb.sh around with-weston.sh --headless (seatless-x11).
#
# Usage: maze-wayland.sh <program dir> <tools dir> <case> [scale | what]
#   native          on Wayland itself, though Xwayland is there too: the
#                   screenshot holds a perfect maze of 800 × 600 times the
#                   output's scale physical pixels, no window on Xwayland,
#                   nothing on stdout or stderr but the audio line, and Ctrl+Q
#                   typed into the compositor ends it with status 0
#   undecorated     no libdecor plugin and no X display: on Wayland all the
#                   same, as native, only without a title bar
#   x11-fallback    no libdecor plugin (LIBDECOR_PLUGIN_DIR an empty folder),
#                   or the user's SDL_VIDEODRIVER=x11: on Xwayland, drawn, no
#                   library noise, closed with status 0
#   seatless-x11    a compositor without an input seat and an X display: on X,
#                   the 800 × 600 maze, no noise, closed with status 0
#   unsuitable <what>  a compositor without <what> (input seat, or
#                   xdg_wm_base) and no X display, also when the user asks for
#                   Wayland: status 1 and the reason on stderr, no crash
set -u
bin=$1
tools=$2
case_name=$3
scale=${4:-1}
work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

silent='no audio device; running silent'

fail() {
  echo "FAIL ($case_name): $*"
  [ -s "$work/err" ] && { echo "--- program stderr"; tail -n 20 "$work/err"; }
  exit 1
}

start() {
  env "$@" "$bin/carveLabyrinth" >"$work/out" 2>"$work/err" &
  pid=$!
}

# Waits up to $1 seconds for the program to end; sets status.
await_exit() {
  local deadline=$((SECONDS + $1))
  while kill -0 "$pid" 2>/dev/null; do
    [ "$SECONDS" -lt "$deadline" ] || fail "still running after $1 s"
    sleep 0.1
  done
  wait "$pid"
  status=$?
  pid=
}

# stdout empty; stderr nothing but the line a machine without sound gets.
no_noise() {
  [ ! -s "$work/out" ] || fail "$1: standard output: $(head -n 3 "$work/out")"
  ! grep -vxF "$silent" "$work/err" | grep -q . || fail "$1: library noise on standard error"
}

# The compositor's screenshot of its whole output, as a PPM.
screenshot() {
  mkdir -p "$work/shots"
  rm -f "$work/shots"/*
  (cd "$work/shots" && timeout 10 weston-screenshooter) >/dev/null 2>&1 || return 1
  local shots=("$work/shots"/*.png)
  [ -f "${shots[0]}" ] && convert "${shots[0]}" "$1"
}

# Starts the program with the environment given and checks it runs on Wayland:
# a perfect maze of 800 × 600 times the scale physical pixels on the screen,
# no window on Xwayland, no noise; Ctrl+Q typed into weston ends it with status 0.
on_wayland() {
  read -r output_width output_height <<<"$WESTON_OUTPUT"
  # The pointer in the output's bottom-right corner, where its arrow is off
  # the screen and off the window.
  DISPLAY=$WESTON_HOST_DISPLAY xdotool mousemove $((output_width - 1)) $((output_height - 1))
  start "$@"
  local width=$((800 * scale)) height=$((600 * scale)) deadline=$((SECONDS + 30))
  until screenshot "$work/shot.ppm" && last=$("$tools/mazecheck" --within "$work/shot.ppm" "$width" "$height"); do
    kill -0 "$pid" 2>/dev/null || fail "the program ended before it showed the maze"
    [ "$SECONDS" -lt "$deadline" ] || fail "no ${width}x${height} maze on the screen: ${last:-no screenshot}"
    sleep 0.3
  done
  echo "scale $scale: $last"
  if [ -n "${DISPLAY:-}" ]; then
    "$tools/xwin" gone carveLabyrinth 0 >/dev/null 2>&1 || fail "the window is on Xwayland, not on Wayland"
  fi
  no_noise "on Wayland"
  # Typed into weston's window on the host, as a keyboard would: through the seat to the focused window.
  DISPLAY=$WESTON_HOST_DISPLAY xdotool key ctrl+q || fail "could not type Ctrl+Q"
  await_exit 15
  [ "$status" -eq 0 ] || fail "exit status $status after Ctrl+Q, expected 0"
  echo "Ctrl+Q: ended with status 0"
}

case "$case_name" in
  native)
    on_wayland
    ;;
  undecorated)
    # No plugin and no X: Wayland all the same, untitled rather than noisy.
    mkdir "$work/no-plugins"
    unset DISPLAY
    on_wayland LIBDECOR_PLUGIN_DIR="$work/no-plugins"
    ;;
  x11-fallback)
    mkdir "$work/no-plugins"
    while IFS='|' read -r row environment; do
      [ -n "$row" ] || continue
      # shellcheck disable=SC2086
      start $environment
      id=$("$tools/xwin" wait carveLabyrinth 30) || fail "$row: no window on Xwayland"
      "$tools/xwin" shown "$id" 30 || fail "$row: nothing drawn on Xwayland"
      "$tools/xwin" close "$id" || fail "$row: close failed"
      await_exit 15
      [ "$status" -eq 0 ] || fail "$row: exit status $status after closing, expected 0"
      no_noise "$row"
      echo "$row: on X11, no noise"
    done <<ROWS
no libdecor plugin|LIBDECOR_PLUGIN_DIR=$work/no-plugins
the user's SDL_VIDEODRIVER=x11|SDL_VIDEODRIVER=x11
ROWS
    ;;
  seatless-x11)
    start
    id=$("$tools/xwin" wait carveLabyrinth 30) || fail "no window on X"
    deadline=$((SECONDS + 15))
    until "$tools/xwin" capture "$id" "$work/shot.ppm" &&
      last=$("$tools/mazecheck" "$work/shot.ppm" 800 600 --clear 000000); do
      [ "$SECONDS" -lt "$deadline" ] || fail "no maze on X: $last"
      sleep 0.2
    done
    echo "on X: $last"
    "$tools/xwin" close "$id" || fail "close failed"
    await_exit 15
    [ "$status" -eq 0 ] || fail "exit status $status after closing, expected 0"
    no_noise "seatless compositor with X"
    ;;
  unsuitable)
    lacking=$4
    unset DISPLAY
    for environment in "" SDL_VIDEODRIVER=wayland; do
      row=${environment:-SDL_VIDEODRIVER unset}
      # shellcheck disable=SC2086
      start $environment
      await_exit 20
      [ "$status" -eq 1 ] || fail "$row: exit status $status, expected 1"
      grep -q "^Could not create window: .*has no $lacking, which SDL needs" "$work/err" ||
        fail "$row: stderr does not say the compositor has no $lacking"
      echo "$row: $(grep '^Could not create window' "$work/err")"
    done
    ;;
  *) fail "unknown case" ;;
esac
echo "passed: $case_name"
