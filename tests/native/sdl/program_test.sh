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
    start "$bin/carveLabyrinth"
    id=$("$xwin" wait carveLabyrinth 20) || fail "no window without an audio device"
    "$xwin" shown "$id" 20 || fail "nothing drawn without an audio device"
    "$xwin" close "$id"
    await_exit 20
    [ "$status" = 0 ] || fail "exit status $status, expected 0"
    # Only the audio libraries may speak, telling that no device opened.
    if grep -v -e '^ALSA lib ' -e '^AL lib: ' "$work/err" | grep -q .; then
      fail "unexpected text on standard error"
    fi
    ;;

  no_display)
    (unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER; exec timeout 20 "$bin/carveLabyrinth" >"$work/out" 2>"$work/err")
    status=$?
    [ "$status" = 1 ] || fail "exit status $status with no display, expected 1"
    grep -q '^Could not create window: ' "$work/err" || fail "no window error on standard error"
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
    id=$("$xwin" wait Error 20) || fail "no window titled Error"
    "$xwin" key "$id" Return || fail "could not press Return in the box"
    await_exit 20
    [ "$status" = 1 ] || fail "exit status $status after the box, expected 1"
    head -n 1 "$work/err" | grep -q '^Could not load module ' ||
      fail "standard error does not start with the loading error"
    ;;

  *)
    echo "program_test.sh: unknown case $case_name" >&2
    exit 2
    ;;
esac
echo "PASS: $case_name"
