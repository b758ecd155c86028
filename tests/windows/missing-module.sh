#!/usr/bin/env bash
# The Windows program without its native module: the "Error" box names the
# module, and once it is dismissed the process ends with status 1. A module in
# the working directory is not taken in its place.
#   missing-module.sh <carveLabyrinth.exe> <dir of the host's xwin>
# Needs DISPLAY and WINEPREFIX (scripts/test-windows.sh sets both).
set -euo pipefail
exe=$1
xwin=$2/xwin
module=$(dirname "$exe")/nativelayer.dll
work=$(mktemp -d)
pid=
cleanup() {
  [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

# run_alone <case> <working directory>: the program alone in its directory.
run_alone() {
  local name=$1 cwd=$2
  mkdir -p "$work/$name/app"
  cp "$exe" "$work/$name/app/"
  (cd "$cwd" && exec wine "$work/$name/app/carveLabyrinth.exe") >"$work/$name/out" 2>"$work/$name/err" </dev/null &
  pid=$!
  local id
  id=$("$xwin" wait Error 120) || fail "$name: no \"Error\" box"
  # The C run-time writes text with CR LF line ends.
  tr -d '\r' <"$work/$name/err" >"$work/$name/text"
  grep -q "^Could not load module nativelayer.dll (native_[a-z_]*)$" "$work/$name/text" ||
    fail "$name: the error text is not the module's: $(cat "$work/$name/text")"
  sed -n 2p "$work/$name/text" | grep -q '\\app\\nativelayer\.dll: .' ||
    fail "$name: the second line does not name the path tried and the loader's reason: $(cat "$work/$name/text")"
  "$xwin" key "$id" Return
  local status=0
  wait "$pid" || status=$?
  pid=
  [ "$status" -eq 1 ] || fail "$name: exit status $status after the box, not 1"
  echo "ok: $name: \"Error\" box with \"$(head -n 1 "$work/$name/text")\", status 1"
}

mkdir -p "$work/elsewhere"
run_alone "module missing" "$work/elsewhere"

mkdir -p "$work/planted"
cp "$module" "$work/planted/"
run_alone "module only in the working directory" "$work/planted"
