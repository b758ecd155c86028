#!/usr/bin/env bash
# Runs a command in a Wayland session of its own, as a desktop sets one up:
# weston with its X11 backend (which has an input seat) in a private Xvfb, at
# output scale <scale>, with Xwayland; WAYLAND_DISPLAY and DISPLAY (Xwayland's)
# are both set. Or, with --headless, weston's headless backend, which has no
# input seat, and no X display of its own (DISPLAY stays as it was given); or,
# with --fullscreen-shell, the X11 backend with weston's fullscreen shell,
# which offers no desktop windows (no xdg_wm_base), and no Xwayland.
#
# Usage: with-weston.sh <scale> [--headless|--fullscreen-shell] -- <command> [arg ...]
# The command also gets WESTON_HOST_DISPLAY (the Xvfb weston's output lies in,
# at its top-left, to move the pointer or type into) and WESTON_OUTPUT
# ("<width> <height>" of the output in physical pixels). weston runs with
# --debug, so weston-screenshooter may take the output.
set -euo pipefail

scale=$1
shift
backend=x11
shell=--xwayland
case ${1:-} in
  --headless) backend=headless shell=''; shift ;;
  --fullscreen-shell) shell=--shell=fullscreen-shell.so; shift ;;
esac
[ "${1:-}" = -- ] && shift
# The output in logical pixels: room for an 800 × 600 window and its frame.
width=1000 height=800

session=$(mktemp -d)
chmod 700 "$session"
xvfb_pid='' weston_pid=''
cleanup() {
  local pid
  for pid in $weston_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null || continue
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$session"
}
trap cleanup EXIT

cat >"$session/weston.ini" <<'INI'
[shell]
panel-position=none
background-color=0xff203040
# What is on the screen is what the clients show now, without fades.
animation=none
close-animation=none
startup-animation=none
INI

options=(--idle-time=0 --debug --socket=wayland-test --config="$session/weston.ini" --log="$session/weston.log")
if [ "$backend" = x11 ]; then
  fifo=$session/displayfd
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "$((width * scale))x$((height * scale))x24" -nolisten tcp -noreset \
    3>"$fifo" 2>/dev/null &
  xvfb_pid=$!
  read -r -t 30 host <"$fifo" || { echo "with-weston: Xvfb did not start" >&2; exit 1; }
  export WESTON_HOST_DISPLAY=:$host
  # Pixman draws a buffer of the output's scale pixel for pixel.
  DISPLAY=:$host XDG_RUNTIME_DIR=$session weston --backend=x11-backend.so --use-pixman --scale="$scale" \
    --width="$width" --height="$height" "$shell" "${options[@]}" </dev/null >/dev/null 2>&1 &
else
  XDG_RUNTIME_DIR=$session weston --backend=headless-backend.so --scale="$scale" \
    --width="$width" --height="$height" "${options[@]}" </dev/null >/dev/null 2>&1 &
fi
weston_pid=$!

deadline=$((SECONDS + 30))
until [ -S "$session/wayland-test" ] &&
  { [ "$shell" != --xwayland ] || grep -q 'xserver listening on display' "$session/weston.log" 2>/dev/null; }; do
  if ! kill -0 "$weston_pid" 2>/dev/null || [ "$SECONDS" -ge "$deadline" ]; then
    echo "with-weston: weston did not start" >&2
    cat "$session/weston.log" >&2 2>/dev/null || true
    exit 1
  fi
  sleep 0.1
done

export XDG_RUNTIME_DIR=$session WAYLAND_DISPLAY=wayland-test
export WESTON_OUTPUT="$((width * scale)) $((height * scale))"
export LIBGL_ALWAYS_SOFTWARE=1
unset SDL_VIDEODRIVER
if [ "$shell" = --xwayland ]; then
  DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$session/weston.log" | head -n 1)
  export DISPLAY
fi
"$@"
