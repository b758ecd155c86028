#!/usr/bin/env bash
# A diagnostic line written by a GUI program reaches the console it was started
# from (a terminal, through Wine's console) or the pipe it was handed, at once:
# long before the program ends, although it never flushes.
#   console-streams.sh <console_probe.exe>
# Needs WINEPREFIX and WINE (tests/windows/wine-session.sh sets them).
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=program-session.sh
. "$(dirname "$0")/program-session.sh"
probe=$exe
block=10
failures=0

# Wine's console draws on the terminal with cursor moves; keep only the text.
plain() { sed -e 's/\x1b\[K//g' -e 's/\x1b\[1C/ /g' -e 's/\x1b\[[0-9;?]*[A-Za-z]//g' -e 's/\r//g'; }

# check <case> <command...>: the command starts the probe, which blocks $block s.
check() {
  local name=$1
  shift
  local out=$work/out
  : >"$out"
  "$@" >"$out" 2>&1 </dev/null &
  pid=$!
  local seen="" start=$SECONDS
  while [ $((SECONDS - start)) -lt 90 ]; do
    if plain <"$out" | grep -q "^ConsoleProbe.cpp:[0-9]*: diagnostic before blocking$"; then
      seen=$SECONDS
      break
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  wait "$pid" || true
  pid=
  local ended=$SECONDS
  if [ -z "$seen" ]; then
    echo "FAIL: $name: the line never arrived; got:"
    plain <"$out" | sed 's/^/  /' | head -5
    failures=$((failures + 1))
  elif [ $((ended - seen)) -lt $((block / 2)) ]; then
    echo "FAIL: $name: the line arrived only as the program ended (buffered)"
    failures=$((failures + 1))
  else
    echo "ok: $name: the line arrived $((ended - seen)) s before the program ended"
  fi
}

cd "$(dirname "$probe")"
name=$(basename "$probe")
# A terminal makes Wine give the console a window, as a console window on Windows.
check "console, streams inherited" script -qec "$WINE cmd /c $name $block" /dev/null
check "console, no streams handed over" script -qec "$WINE cmd /c $name $block closed" /dev/null
check "redirected to a file, no console" "$WINE" "$name" "$block"
exit $((failures > 0))
