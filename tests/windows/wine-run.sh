#!/usr/bin/env bash
# Runs a Windows test executable under Wine: the emulator CMake and CTest put
# in front of every cross-built test. The caller picks the prefix (WINEPREFIX).
set -uo pipefail
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
# Wine's helper processes outlive the test and inherit its output; through a
# file of its own, the caller's pipe closes when the test ends.
output=$(mktemp)
trap 'rm -f "$output"' EXIT
wine "$@" >"$output" 2>&1 </dev/null
status=$?
cat "$output"
exit "$status"
