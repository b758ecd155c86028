#!/usr/bin/env bash
# Runs a copy of the program against the scripted native module and checks how
# it ends. Usage: run-program.sh <scripted-bin dir> <case>
set -u
bin=$1
case_name=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# No display: the error box fails at once instead of waiting for a click.
unset DISPLAY WAYLAND_DISPLAY

fail() { echo "FAIL ($case_name): $*"; echo "--- stderr"; cat "$work/err"; exit 1; }

expect_status() {
  [ "$status" -eq "$1" ] || fail "exit status $status, expected $1"
}
expect_line() {
  grep -qxF -- "$2" "$1" || fail "no line '$2' in $1"
}

case "$case_name" in
  normal-end)
    SCRIPTED_NATIVE_SCRIPT="frames=3;application_quit=7" SCRIPTED_NATIVE_LOG="$work/log" \
      "$bin/carveLabyrinth" >"$work/out" 2>"$work/err"
    status=$?
    expect_status 7
    expect_line "$work/log" 'window_create(application1, 800, 600, 4, "carveLabyrinth")'
    [ "$(grep -c '^renderer_flip(renderer1)$' "$work/log")" -eq 3 ] || fail "expected three flips"
    [ ! -s "$work/err" ] || fail "unexpected output on stderr"
    ;;
  window-failure)
    SCRIPTED_NATIVE_SCRIPT="fail=window_create" "$bin/carveLabyrinth" >"$work/out" 2>"$work/err"
    status=$?
    expect_status 1
    expect_line "$work/err" "Could not create window: scripted failure of window_create"
    ;;
  no-module)
    # The module sits in the working directory, not beside the program: it must not be used.
    mkdir "$work/alone"
    cp "$bin/carveLabyrinth" "$work/alone/"
    (cd "$bin" && "$work/alone/carveLabyrinth" >"$work/out" 2>"$work/err")
    status=$?
    expect_status 1
    expect_line "$work/err" "Could not load module libnativelayer.so (native_application_init)"
    ;;
  *) fail "unknown case" ;;
esac
echo "passed: $case_name"
