#!/usr/bin/env bash
# Runs a Windows test executable under Wine: the emulator CMake and CTest put
# in front of every cross-built test. The caller picks the prefix and the
# loader (tests/windows/wine-session.sh sets WINEPREFIX and WINE).
set -uo pipefail
[ -n "${WINE:-}" ] || { echo "wine-run.sh: no WINE loader set; run inside tests/windows/wine-session.sh" >&2; exit 1; }
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
# Wine's helper processes outlive the test and inherit its output; through a
# file of its own, the caller's pipe closes when the test ends.
output=$(mktemp)
trap 'rm -f "$output"' EXIT
"$WINE" "$@" >"$output" 2>&1 </dev/null
status=$?
cat "$output"
exit "$status"
