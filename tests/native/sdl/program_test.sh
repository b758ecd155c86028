#!/usr/bin/env bash
# The whole program with the real module under an X server, seen from outside.
# Usage: program_test.sh <case> <directory of carveLabyrinth> <xwin>
set -uo pipefail

case_name=$1
bin=$2
xwin=$3
work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  for stream in out err; do
    [ -s "$work/$stream" ] && { echo "--- program std$stream:" >&2; cat "$work/$stream" >&2; }
  done
  exit 1
}

# Waits up to $1 seconds for the program to end; sets status to its exit status.
await_exit() {
  local waited=0
  status=timeout
  while kill -0 "$pid" 2>/dev/null; do
    [ "$waited" -ge $(($1 * 10)) ] && return
    sleep 0.1
    waited=$((waited + 1))
  done
  wait "$pid"
  status=$?
  pid=
}

start() {
  "$@" >"$work/out" 2>"$work/err" &
  pid=$!
}

# The program's error box: it comes, Return dismisses it, the program ends with status 1.
dismiss_error_box() {
  id=$("$xwin" wait Error 20) || fail "no window titled Error"
  "$xwin" key "$id" Return || fail "could not press Return in the box"
  await_exit 20
  [ "$status" = 1 ] || fail "exit status $status after the box, expected 1"
}

case $case_name in
  window_and_close)
    start "$bin/carveLabyrinth"
    id=$("$xwin" wait carveLabyrinth 20) || fail "no window titled carveLabyrinth"
    [ "$("$xwin" size "$id")" = "800 600" ] || fail "client area is not 800 600"
    [ "$("$xwin" pid "$id")" = "$pid" ] || fail "the window belongs to another process"
    "$xwin" shown "$id" 20 || fail "nothing drawn in the window"
    "$xwin" close "$id" || fail "could not ask the window to close"
    await_exit 20
    [ "$status" = 0 ] || fail "exit status $status after closing, expected 0"
    [ ! -s "$work/out" ] || fail "the normal road wrote to standard output"
    ;;

  runs_without_audio_device)
    if ls /dev/snd/pcm* >/dev/null 2>&1; then
      echo "this machine has a sound card" >&2
      exit 77
    fi
    silent='no audio device; running silent'
    # The user's ALSOFT_LOGLEVEL, if any: the audio libraries speak only when asked.
    for loglevel in "" 0 1; do
      row="ALSOFT_LOGLEVEL=${loglevel:-(unset)}"
      start env -u ALSOFT_LOGLEVEL ${loglevel:+ALSOFT_LOGLEVEL=$loglevel} "$bin/carveLabyrinth"
      id=$("$xwin" wait carveLabyrinth 20) || fail "$row: no window without an audio device"
      "$xwin" shown "$id" 20 || fail "$row: nothing drawn without an audio device"
      "$xwin" close "$id"
      await_exit 20
      [ "$status" = 0 ] || fail "$row: exit status $status, expected 0"
      [ "$(grep -cxF "$silent" "$work/err")" = 1 ] || fail "$row: not told once that audio is off"
      if [ "${loglevel:-0}" = 0 ]; then
        ! grep -vxF "$silent" "$work/err" | grep -q . || fail "$row: unasked text on standard error"
      else
        grep -q '^AL lib: ' "$work/err" || fail "$row: OpenAL Soft kept quiet"
      fi
    done
    ;;

  audio_quiet_and_aside)
    # Sound systems that answer late, never, or only with complaints: the
    # window and the maze come at once all the same, standard error holds the
    # one line, and the program ends at once when closed. Each row is
    # label|environment for env|how to run it.
    python3 - "$work/pulse.sock" <<'SERVER' &
import socket, sys
server = socket.socket(socket.AF_UNIX)
server.bind(sys.argv[1])
server.listen(8)
held = []
while True:  # accepts every connection and never says a word
    held.append(server.accept()[0])
SERVER
    server_pid=$!
    trap 'kill "$server_pid" 2>/dev/null; cleanup' EXIT
    for _ in $(seq 1 50); do [ -S "$work/pulse.sock" ] && break; sleep 0.1; done
    # The program and its module where any user may run them.
    chmod 711 "$work"
    mkdir -m 755 "$work/app"
    cp "$bin/carveLabyrinth" "$bin/libnativelayer.so" "$work/app/"
    chmod 755 "$work/app"/*
    silent='no audio device; running silent'
    while IFS='|' read -r row environment how; do
      [ -n "$row" ] || continue
      if [ "$how" = nobody ] && [ "$(id -u)" != 0 ]; then
        echo "$row: skipped, as only root can start the program as nobody"
        continue
      fi
      case $how in
        nobody) start setpriv --reuid=65534 --regid=65534 --clear-groups env $environment "$work/app/carveLabyrinth" ;;
        # As from a plain shell: the three standard streams and three more.
        fds) start bash -c 'for fd in /proc/$$/fd/*; do fd=${fd##*/}; [ "$fd" -le 2 ] || eval "exec $fd>&-" 2>/dev/null; done
                            ulimit -n 6 && exec "$@"' limited env $environment "$work/app/carveLabyrinth" ;;
        *) start env $environment "$work/app/carveLabyrinth" ;;
      esac
      # A sound server that never answers held the window for half a minute.
      id=$("$xwin" wait carveLabyrinth 10) || fail "$row: no window within 10 s"
      "$xwin" shown "$id" 10 || fail "$row: nothing drawn within 10 s"
      "$xwin" close "$id"
      await_exit 10
      [ "$status" = 0 ] || fail "$row: exit status $status after closing, expected 0"
      [ "$(cat "$work/err")" = "$silent" ] || fail "$row: standard error is not the one line"
      echo "$row: ok"
    done <<ROWS
a sound server that accepts and never answers|PULSE_SERVER=unix:$work/pulse.sock|
an endless OpenAL configuration file|ALSOFT_CONF=/dev/urandom|
started as nobody with root's home|HOME=/root|nobody
six file descriptors in all||fds
ROWS
    ;;

  no_display)
    (unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER; exec timeout 20 "$bin/carveLabyrinth" >"$work/out" 2>"$work/err")
    status=$?
    [ "$status" = 1 ] || fail "exit status $status with no display, expected 1"
    grep -q '^Could not create window: ' "$work/err" || fail "no window error on standard error"
    ! grep -q -e XDG_RUNTIME_DIR -e '^ALSA lib ' -e '^AL lib: ' "$work/err" || fail "library noise on standard error"
    ;;

  module_missing_headless)
    cp "$bin/carveLabyrinth" "$work/"
    (unset DISPLAY WAYLAND_DISPLAY; cd "$work" && exec ./carveLabyrinth >"$work/out" 2>"$work/err")
    status=$?
    [ "$status" = 1 ] || fail "exit status $status without the module, expected 1"
    head -n 1 "$work/err" | grep -q '^Could not load module ' ||
      fail "standard error does not start with the loading error"
    ;;

  module_damaged_headless)
    # A half-copied or foreign file beside the program: refused with the
    # loading error and the reason, never handed over to crash the loader.
    mkdir "$work/app"
    cp "$bin/carveLabyrinth" "$work/app/"
    module=$(cd "$work/app" && pwd -P)/libnativelayer.so
    while read -r size reason; do
      if [ "$size" = text ]; then
        echo "not a module" >"$module"
      else
        head -c "$size" "$bin/libnativelayer.so" >"$module"
      fi
      (unset DISPLAY WAYLAND_DISPLAY; exec "$work/app/carveLabyrinth" >"$work/out" 2>"$work/err")
      status=$?
      [ "$status" = 1 ] || fail "exit status $status with the module cut at $size, expected 1"
      [ "$(head -n 1 "$work/err")" = "Could not load module libnativelayer.so (native_application_init)" ] ||
        fail "the module cut at $size: the first line is not the loading error"
      sed -n 2p "$work/err" | grep -qF "$module: $reason" ||
        fail "the module cut at $size: the second line does not say '$module: $reason'"
    done <<'TABLE'
0 not an ELF file
3 not an ELF file
text not an ELF file
40 damaged or truncated ELF file of 40 bytes: its header is cut short
100 damaged or truncated ELF file of 100 bytes: its program headers lie past its end
1000 damaged or truncated ELF file of 1000 bytes: a segment lies past its end
10000 damaged or truncated ELF file of 10000 bytes: a segment lies past its end
60000 damaged or truncated ELF file of 60000 bytes: a segment lies past its end
TABLE
    ;;

  module_missing_error_box)
    cp "$bin/carveLabyrinth" "$work/"
    start "$work/carveLabyrinth"
    dismiss_error_box
    head -n 1 "$work/err" | grep -q '^Could not load module ' ||
      fail "standard error does not start with the loading error"
    ;;

  gl_context_refused_error_box)
    # Mesa told to render indirectly, which the X server refuses with an X error.
    start env LIBGL_ALWAYS_INDIRECT=1 "$bin/carveLabyrinth"
    id=$("$xwin" wait Error 20) || fail "no window titled Error"
    "$xwin" gone carveLabyrinth 0 || fail "the failed window still stands beside the box"
    # The reason is one line of some 270 characters; in lines of 80 the box
    # stays far narrower than the 1,900 px such a line takes.
    read -r box_width _ < <("$xwin" size "$id")
    [ "$box_width" -lt 900 ] || fail "the box is $box_width px wide: its text is not wrapped"
    "$xwin" key "$id" Return || fail "could not press Return in the box"
    await_exit 20
    [ "$status" = 1 ] || fail "exit status $status after the box, expected 1"
    # Standard error keeps the reason on one line, for logs and scripts.
    grep -q '^Could not create renderer: X error BadValue .*(OpenGL ES 2.0: .*)$' "$work/err" ||
      fail "no renderer error naming the X error on one line of standard error"
    ;;

  error_box_ends_after_start | error_box_ends_before_start)
    if [ "$case_name" = error_box_ends_after_start ]; then
      # SDL is up and its window fails for want of an OpenGL library.
      program=(env SDL_OPENGL_LIBRARY=/nonexistent "$bin/carveLabyrinth")
      error_line='^Could not create window: '
    else
      cp "$bin/carveLabyrinth" "$work/"
      program=("$work/carveLabyrinth")
      error_line='^Could not load module '
    fi
    # ending:exit status. Return is the user's answer; the signals are a service
    # stop, a Ctrl-C, a logout, and the one no process can catch.
    for row in Return:1 TERM:1 INT:1 HUP:1 KILL:137; do
      ending=${row%:*}
      expected=${row#*:}
      start "${program[@]}"
      id=$("$xwin" wait Error 20) || fail "$ending: no window titled Error"
      if [ "$ending" = Return ]; then
        "$xwin" key "$id" Return || fail "could not press Return in the box"
      else
        kill -s "$ending" "$pid"
      fi
      await_exit 10
      if [ "$status" = timeout ]; then
        kill -s KILL "$pid"
        fail "$ending: still running 10 s later, the box up"
      fi
      [ "$status" = "$expected" ] || fail "$ending: exit status $status, expected $expected"
      "$xwin" gone Error 5 || fail "$ending: the box outlived the program"
      grep -q "$error_line" "$work/err" || fail "$ending: the error is not on standard error"
    done
    ;;

  *)
    echo "program_test.sh: unknown case $case_name" >&2
    exit 2
    ;;
esac
echo "PASS: $case_name"
