#!/usr/bin/env bash
# Figures of the Windows program under Wine (not a test):
# - start-up to the first frame: from starting the program until the X server
#   shows the perfect maze, several runs with the Wine server already up;
# - idle CPU: the program's, the Wine server's and the X server's CPU time over
#   a stretch in which the maze stands with no input, in percent of one core.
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
    program=$pid
    # This session's servers only: other tests may run their own meanwhile.
    server=""
    for each in $(pgrep -x 'wineserver|wineserver32|wineserver64' || true); do
      if tr '\0' '\n' <"/proc/$each/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX"; then
        server="$server $each"
      fi
    done
    grandparent=$(ps -o ppid= -p "$PPID" | tr -d ' ')
    xserver=$(pgrep -x Xvfb -P "$grandparent" || true)
    # shellcheck disable=SC2086
    before_p=$(ticks $program); before_w=$(ticks $server); before_x=$(ticks $xserver)
    sleep "$idle"
    # shellcheck disable=SC2086
    after_p=$(ticks $program); after_w=$(ticks $server); after_x=$(ticks $xserver)
    percent() { echo "$(( ($2 - $1) * 100 / (hz * idle) ))%"; }
    echo "idle over ${idle} s (60 frames a second, no input): program $(percent "$before_p" "$after_p")," \
      "wineserver $(percent "$before_w" "$after_w"), Xvfb $(percent "$before_x" "$after_x") of one core"
  fi
  "$xwin" close "$id"
  wait "$pid"
done
