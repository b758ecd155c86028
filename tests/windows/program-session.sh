# shellcheck shell=bash disable=SC2034 # its variables are the sourcing script's
# What the scripts that run a Windows program under Wine share; each sources
# it first, with its own arguments:
#   . "$(dirname "$0")/program-session.sh"
# - exe: the first argument, the program to run; tools: the second, if any,
#   the directory of the host's xwin and mazecheck, named by xwin and mazecheck;
# - work: a scratch directory, removed on exit;
# - pid: left empty, or set by the script to the program it started, which
#   is killed on exit unless the script has waited for it and emptied pid;
# - fail <message>: prints FAIL and the message, then what the program wrote
#   if the script kept it in $work/output, and ends the script with status 1;
# - capture_until <seconds> <file> <check...>: captures the window $id into
#   <file> until `check... <file>` holds; the check's words are left in $last.
#   It gives up with status 1 once the seconds are over: the caller says what
#   failed, in its own terms.
# The clean-up runs however the script ends: a program left running would
# still be there for the next test in the same Wine session.

exe=$1
tools=${2:-}
xwin=$tools/xwin mazecheck=$tools/mazecheck
work=$(mktemp -d)
pid=
cleanup() {
  [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; [ ! -s "$work/output" ] || sed 's/^/  program: /' "$work/output"; exit 1; }

# A capture that fails counts as a frame not there yet: a window just restored
# or resized may not be ready to be read for a moment.
capture_until() {
  local seconds=$1 out=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  while :; do
    # shellcheck disable=SC2154 # id is the script's window
    if ! "$xwin" capture "$id" "$out"; then
      last="could not capture the window"
    elif last=$("$@" "$out" 2>&1); then
      return 0
    fi
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.25
  done
}
