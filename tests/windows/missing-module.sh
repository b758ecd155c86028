#!/usr/bin/env bash
# The Windows program without its native module: the "Error" box names the
# module, and once it is dismissed the process ends with status 1. A module in
# the working directory is not taken in its place.
#   missing-module.sh <carveLabyrinth.exe> <dir of the host's xwin> [foreign nativelayer.dll]
# Given the module of the other machine (a 32-bit one for a 64-bit program, or
# the reverse), it checks instead that the program beside that module refuses
# it the same way, its second line naming the path and both machines.
# Needs DISPLAY, WINEPREFIX and WINE (tests/windows/wine-session.sh sets them).
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=program-session.sh
. "$(dirname "$0")/program-session.sh"
module=$(dirname "$exe")/nativelayer.dll
foreign=${3:-}

# run_alone <case> <working directory> [module beside it] [reason]: the program
# alone in its directory, or with the given module; reason is a pattern the
# loader's words on the second line must match.
run_alone() {
  local name=$1 cwd=$2 beside=${3:-} reason=${4:-.}
  mkdir -p "$work/$name/app"
  cp "$exe" "$work/$name/app/"
  [ -z "$beside" ] || cp "$beside" "$work/$name/app/nativelayer.dll"
  (cd "$cwd" && exec "$WINE" "$work/$name/app/carveLabyrinth.exe") >"$work/$name/out" 2>"$work/$name/err" </dev/null &
  pid=$!
  local id
  id=$("$xwin" wait Error 120) || fail "$name: no \"Error\" box"
  # The C run-time writes text with CR LF line ends.
  tr -d '\r' <"$work/$name/err" >"$work/$name/text"
  grep -q "^Could not load module nativelayer.dll (native_[a-z_]*)$" "$work/$name/text" ||
    fail "$name: the error text is not the module's: $(cat "$work/$name/text")"
  sed -n 2p "$work/$name/text" | grep -q "\\\\app\\\\nativelayer\\.dll: $reason" ||
    fail "$name: the second line does not name the path tried and the loader's reason: $(cat "$work/$name/text")"
  "$xwin" key "$id" Return
  local status=0
  wait "$pid" || status=$?
  pid=
  [ "$status" -eq 1 ] || fail "$name: exit status $status after the box, not 1"
  echo "ok: $name: \"Error\" box with \"$(head -n 1 "$work/$name/text")\", status 1"
}

mkdir -p "$work/elsewhere"
if [ -n "$foreign" ]; then
  [ -f "$foreign" ] || fail "no foreign module at $foreign"
  case "$(od -An -tx1 -j "$(od -An -tu4 -j 60 -N4 "$foreign" | tr -d ' ')" -N6 "$foreign" | tr -d ' ')" in
    504500004c01) theirs="32-bit x86" ours="64-bit x86-64" ;;
    504500006486) theirs="64-bit x86-64" ours="32-bit x86" ;;
    *) fail "$foreign is no x86 or x86-64 module" ;;
  esac
  run_alone "a $theirs module beside the $ours program" "$work/elsewhere" "$foreign" \
    "a module for $theirs, and this program is $ours"
  exit 0
fi
run_alone "module missing" "$work/elsewhere"

mkdir -p "$work/planted"
cp "$module" "$work/planted/"
run_alone "module only in the working directory" "$work/planted"
