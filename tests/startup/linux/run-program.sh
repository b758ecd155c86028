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
  search-path)
    # Modules planted in the working directory and below it, the program alone:
    # however the search path names the working directory, nothing there loads.
    mkdir -p "$work/app" "$work/cwd/rel"
    cp "$bin/carveLabyrinth" "$work/app/"
    cp "$bin/planted/libnativelayer.so" "$work/cwd/"
    cp "$bin/planted/libnativelayer.so" "$work/cwd/rel/"
    app_dir=$(cd "$work/app" && pwd -P)
    export PLANTED_MODULE_MARKER="$work/marker"
    for search in ":/nonexistent" "/nonexistent:" "/nonexistent::/nonexistent2" "." "./" "rel" "rel/.." \
                  "/nonexistent;."; do
      (cd "$work/cwd" && LD_LIBRARY_PATH=$search exec "$work/app/carveLabyrinth" >"$work/out" 2>"$work/err")
      status=$?
      [ ! -e "$work/marker" ] || fail "LD_LIBRARY_PATH='$search' loaded a planted module"
      expect_status 1
      [ "$(head -n 1 "$work/err")" = "Could not load module libnativelayer.so (native_application_init)" ] ||
        fail "LD_LIBRARY_PATH='$search': the first line is not the loading error"
      sed -n 2p "$work/err" | grep -q "^not found in $app_dir, /" ||
        fail "LD_LIBRARY_PATH='$search': the second line does not tell where the module was looked for"
    done
    # An absolute entry is searched, after the relative one before it is skipped.
    (cd "$work/cwd" && LD_LIBRARY_PATH="rel:$bin" SCRIPTED_NATIVE_SCRIPT="frames=1;application_quit=7" \
      exec "$work/app/carveLabyrinth" >"$work/out" 2>"$work/err")
    status=$?
    [ ! -e "$work/marker" ] || fail "a planted module loaded before the one on an absolute entry"
    expect_status 7
    ;;
  *) fail "unknown case" ;;
esac
echo "passed: $case_name"
