#!/usr/bin/env bash
# Figures of the Windows program under Wine (not a test):
# - start-up to the first frame: from starting the program until the X server
#   shows the perfect maze, several runs with the Wine server already up;
# - idle: over a stretch in which the maze stands with no input, the CPU time
#   of the program (the process its window names), the Wine server and the X
#   server in percent of one core, and how often the program's threads and the
#   Wine server woke (voluntary context switches a second).
#   measure.sh <bin dir> <dir of the host's xwin and mazecheck> [runs=3] [idle seconds=10]
# Run it as: tests/tools/with-xvfb.sh tests/windows/wine-session.sh <win32|win64> tests/windows/measure.sh ...
# with the bin dir of the same kind (build-windows/bin or build-windows64/bin).
set -euo pipefail
bin=$1
tools=$2
runs=${3:-3}
idle=${4:-10}
xwin=$tools/xwin
mazecheck=$tools/mazecheck
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ticks() {  # user + system clock ticks of the given processes
  local total=0 pid
  for pid in "$@"; do
    if [ -r "/proc/$pid/stat" ]; then
      total=$((total + $(awk '{print $14 + $15}' "/proc/$pid/stat")))
    fi
  done
  echo "$total"
}

wakeups() {  # voluntary context switches of every thread of the given processes
  local pid
  for pid in "$@"; do
    cat /proc/"$pid"/task/*/status 2>/dev/null
  done | awk '/^voluntary_ctxt_switches/ {total += $2} END {print total + 0}'
}

hz=$(getconf CLK_TCK)
for run in $(seq 1 "$runs"); do
  start=$(date +%s%N)
  "$WINE" "$bin/carveLabyrinth.exe" >/dev/null 2>&1 </dev/null &
  pid=$!
  id=$("$xwin" wait carveLabyrinth 120)
  until "$xwin" capture "$id" "$work/shot.ppm" && "$mazecheck" "$work/shot.ppm" 800 600 >/dev/null 2>&1; do
    sleep 0.02
  done
  shown=$(date +%s%N)
  echo "run $run: start-up to the first frame on screen: $(((shown - start) / 1000000)) ms"
  if [ "$run" -eq "$runs" ]; then
    program=$("$xwin" pid "$id")
    # This session's servers only: other tests may run their own meanwhile.
    server=""
    for each in $(pgrep -x 'wineserver|wineserver32|wineserver64' || true); do
      if tr '\0' '\n' <"/proc/$each/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX"; then
        server="$server $each"
      fi
    done
    grandparent=$(ps -o ppid= -p "$PPID" | tr -d ' ')
    xserver=$(pgrep -x Xvfb -P "$grandparent" || true)
    # Word splitting meant: each may name several processes, or none.
    # shellcheck disable=SC2086
    {
      before_p=$(ticks $program); before_w=$(ticks $server); before_x=$(ticks $xserver)
      woke_p=$(wakeups $program); woke_w=$(wakeups $server)
      sleep "$idle"
      after_p=$(ticks $program); after_w=$(ticks $server); after_x=$(ticks $xserver)
      woke_p=$(($(wakeups $program) - woke_p)); woke_w=$(($(wakeups $server) - woke_w))
    }
    # Two decimals: a still program's share is well under one percent.
    percent() {
      local share=$((($2 - $1) * 10000 / (hz * idle)))
      printf '%d.%02d%%' $((share / 100)) $((share % 100))
    }
    per_second() { printf '%d.%d' $(($1 / idle)) $(($1 * 10 / idle % 10)); }
    echo "idle over ${idle} s (no input): program $(percent "$before_p" "$after_p")," \
      "wineserver $(percent "$before_w" "$after_w"), Xvfb $(percent "$before_x" "$after_x") of one core;" \
      "wake-ups a second: program $(per_second "$woke_p"), wineserver $(per_second "$woke_w")"
  fi
  "$xwin" close "$id"
  wait "$pid"
done
