#!/usr/bin/env bash
# Runs a command in a fresh Wine prefix of its own, with one Wine server kept
# up for all the command's Wine processes and shut down after it.
#   wine-session.sh <win32|win64> <command...>
# win64 gives a 64-bit prefix run by Wine's 64-bit loader, which needs no
# 32-bit code on the host; win32 a 32-bit prefix run by the 32-bit loader.
# WINE names the loader for the command's own Wine processes: Debian's `wine`
# script would pick the 32-bit one whenever it is installed, even on a host
# that cannot run it.
set -uo pipefail
case "${1:-}" in
  win32) WINE=/usr/lib/wine/wine ;;
  win64) WINE=/usr/lib/wine/wine64 ;;
  *) echo "usage: wine-session.sh <win32|win64> <command...>" >&2; exit 2 ;;
esac
WINEARCH=$1
shift
[ -x "$WINE" ] || { echo "wine-session: no $WINEARCH Wine loader at $WINE" >&2; exit 1; }
# Wine starts further processes (wineboot's, a program's children) with WINELOADER.
WINELOADER=$WINE
session=$(mktemp -d)
WINEPREFIX=$session/prefix
# A home of the session's own: Wine links the prefix's user folders to the
# home's (Pictures to its Pictures), so what a program under test saves there
# never lands in the real user's folders.
HOME=$session/home
mkdir -p "$HOME/Pictures"
unset XDG_CONFIG_HOME
export WINE WINEARCH WINELOADER WINEPREFIX HOME
export WINEDEBUG=-all
# No Mono or Gecko installer dialogs: nothing here needs .NET or HTML.
export WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  wineserver -k 2>/dev/null
  wineserver -w 2>/dev/null
  rm -rf "$session"
}
trap cleanup EXIT
echo "wine-session: preparing a $WINEARCH Wine prefix (the first start takes a while)"
start=$SECONDS
"$WINE" wineboot -i >/dev/null 2>&1 </dev/null
wineserver -p 2>/dev/null
echo "wine-session: prefix ready in $((SECONDS - start)) s"
"$@"
