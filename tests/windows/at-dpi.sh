#!/usr/bin/env bash
# Runs a command with the Wine prefix's display scaled to <dpi> (96 is 100 %,
# 144 is 150 %): the LogPixels value Wine reads as each process starts. The
# command finds the DPI in CARVE_TEST_DPI; the prefix gets back its own value
# afterwards, whatever the command did.
#   at-dpi.sh <dpi> <command...>
# Needs WINEPREFIX and WINE (tests/windows/wine-session.sh sets them).
set -uo pipefail
dpi=${1:-}
shift
[[ $dpi =~ ^[1-9][0-9]*$ ]] && [ "$#" -gt 0 ] || { echo "usage: at-dpi.sh <dpi> <command...>" >&2; exit 2; }
[ -n "${WINE:-}" ] || { echo "at-dpi.sh: no WINE loader set; run inside tests/windows/wine-session.sh" >&2; exit 1; }
key='HKCU\Control Panel\Desktop'
# `reg query` prints "LogPixels REG_DWORD 0x90" when the value is there.
before=$("$WINE" reg query "$key" /v LogPixels 2>/dev/null </dev/null | awk '$1 == "LogPixels" { print $3 }' | tr -d '\r')
restore() {
  if [ -n "$before" ]; then
    "$WINE" reg add "$key" /v LogPixels /t REG_DWORD /d "$((before))" /f >/dev/null 2>&1 </dev/null
  else
    "$WINE" reg delete "$key" /v LogPixels /f >/dev/null 2>&1 </dev/null
  fi
}
trap restore EXIT
"$WINE" reg add "$key" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 </dev/null ||
  { echo "at-dpi.sh: could not set LogPixels to $dpi" >&2; exit 1; }
CARVE_TEST_DPI=$dpi "$@"
