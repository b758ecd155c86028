#!/usr/bin/env bash
# Runs a command in a fresh Wine prefix of its own, with one Wine server kept
# up for all the command's Wine processes and shut down after it.
#   wine-session.sh <command...>
set -uo pipefail
WINEPREFIX=$(mktemp -d)/prefix
export WINEPREFIX
export WINEDEBUG=-all
# No Mono or Gecko installer dialogs: nothing here needs .NET or HTML.
export WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  wineserver -k 2>/dev/null
  wineserver -w 2>/dev/null
  rm -rf "$(dirname "$WINEPREFIX")"
}
trap cleanup EXIT
echo "wine-session: preparing a Wine prefix (the first start takes a while)"
start=$SECONDS
wineboot -i >/dev/null 2>&1 </dev/null
wineserver -p 2>/dev/null
echo "wine-session: prefix ready in $((SECONDS - start)) s"
"$@"
